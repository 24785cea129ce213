// The one switch for all input: while it is off, no touch, key or custom event reaches
// anything. A transition that must not be interrupted turns it off and turns it on again
// when it ends. It is a plain on/off, not a count: one "on" ends every "off" before it.
#pragma once

void setInput(bool on);
