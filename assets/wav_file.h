#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// RIFF WAVE files of 16-bit PCM, as the sound cues are stored.
namespace zelbo::sound {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;  // interleaved when channels > 1
};

// Returns a complete mono 16-bit PCM WAV file holding pcm at sampleRate.
std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> pcm, int sampleRate);

// Returns the samples of a 16-bit PCM WAV file, or nothing with the reason in *error.
std::optional<WavData> decodeWav(std::span<const std::uint8_t> bytes, std::string* error);

// Writes bytes to path; false with the reason in *error.
bool writeFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error);

// Reads a whole file; nothing with the reason in *error.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::string* error);

}  // namespace zelbo::sound
