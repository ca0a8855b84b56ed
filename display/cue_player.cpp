#include "display/cue_player.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "assets/wav_file.h"
#include "display/cue_device.h"

namespace zelbo {

namespace {

// A cue file larger than this is not a cue; it stays silent.
constexpr std::uintmax_t kLargestCueFile = 64u << 20;

std::atomic<bool> g_silentNoted{false};

}  // namespace

void noteSilentDevice(const char* why) {
    if (!g_silentNoted.exchange(true)) {
        std::fprintf(stderr, "zelbo: %s。効果音なしで続けます。\n", why);
    }
}

CuePlayer::CuePlayer() = default;

CuePlayer::~CuePlayer() {
    shutdown();
}

void CuePlayer::load(const std::vector<std::string>& fullNames) {
    for (const std::string& name : fullNames) {
        cue(name);
    }
    openDevice();
}

void CuePlayer::play(const std::string& fullName, bool loop) {
    const CueSamples* samples = cue(fullName);
    if (samples != nullptr) {
        openDevice();
    }
    if (m_device != nullptr) {
        m_device->requests().postPlay(samples, loop);
    }
}

void CuePlayer::stop() {
    if (m_device != nullptr) {
        m_device->requests().postStop();
    }
}

void CuePlayer::shutdown() {
    if (m_device != nullptr && !m_device->close()) {
        // A thread that does not end in time is left to the process's end
        // with the cues it may still read: destroying it while it runs
        // would abort the program.
        (void)m_device.release();
        (void)new std::map(std::move(m_cues));
        m_cues.clear();
    }
    m_device.reset();
    m_deviceTried = false;
}

CueDeviceState CuePlayer::state() const {
    return m_device != nullptr ? m_device->state() : CueDeviceState{};
}

const CueSamples* CuePlayer::cue(const std::string& fullName) {
    auto found = m_cues.find(fullName);
    if (found != m_cues.end()) {
        return found->second.get();
    }
    std::unique_ptr<const CueSamples> samples;
    std::error_code ec;
    const std::filesystem::path path(fullName);
    if (std::filesystem::is_regular_file(path, ec) &&
        std::filesystem::file_size(path, ec) <= kLargestCueFile && !ec) {
        if (auto bytes = sound::readFile(fullName, nullptr)) {
            if (auto wav = sound::decodeWav(*bytes, nullptr)) {
                auto decoded = std::make_unique<CueSamples>(
                    cueFromPcm(wav->samples, wav->channels, wav->sampleRate));
                if (!decoded->empty()) {
                    samples = std::move(decoded);
                }
            }
        }
    }
    return m_cues.emplace(fullName, std::move(samples)).first->second.get();
}

void CuePlayer::openDevice() {
    if (m_deviceTried || QCoreApplication::instance() == nullptr) {
        return;
    }
    m_deviceTried = true;
    m_device = openCueDevice();
}

}  // namespace zelbo
