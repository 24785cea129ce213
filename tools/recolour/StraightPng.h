// PNG files read and written as the straight RGBA bytes they hold. The engine's decoder
// premultiplies, which would change the bytes a colour table is tuned against.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct StraightPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // width * height * 4 bytes, rows top to bottom
};

// Any PNG (palette, grey, 16-bit, with or without alpha) as 8-bit RGBA, no gamma applied.
bool readStraightPng(const std::string& path, StraightPicture& picture, std::string& error);
// The same from a file open for reading, at its start; the file stays open.
bool readStraightPng(FILE* file, StraightPicture& picture, std::string& error);
// An 8-bit RGBA PNG, written as the game writes its files: a temporary file of this run's
// own beside the target, synced, renamed over it.
bool writeStraightPng(const std::string& path, const StraightPicture& picture, std::string& error);
