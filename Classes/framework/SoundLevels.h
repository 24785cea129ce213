// The volumes the game plays at. The pack's files are levelled for them (the tunes at -18
// LUFS, every effect at -20): at half volume the music is heard about 4 LU under the effects,
// where at a tenth it was lost 20 LU under them.
#pragma once

namespace SoundLevels {
inline constexpr float kMusic = 0.5f;
inline constexpr float kEffects = 1.0f;
}  // namespace SoundLevels
