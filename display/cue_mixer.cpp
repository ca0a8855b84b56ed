#include "display/cue_mixer.h"

#include <algorithm>
#include <cmath>

namespace zelbo {

namespace {

// More cues fading at once than this only happens when cues are replaced
// faster than they fade; the oldest, almost silent, are dropped.
constexpr std::size_t kMaxFading = 8;

}  // namespace

CueSamples cueFromPcm(std::span<const std::int16_t> pcm, int channels, int rate) {
    if (channels < 1 || rate < 1) {
        return {};
    }
    const std::size_t frames = pcm.size() / static_cast<std::size_t>(channels);
    CueSamples mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
            sum += pcm[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        }
        mono[f] = sum / (32768.0f * static_cast<float>(channels));
    }
    if (rate == kMixRate || frames == 0) {
        return mono;
    }
    // Linear interpolation onto the mixer's rate: the same length in time.
    const double ratio = static_cast<double>(rate) / kMixRate;
    const double outFrames = std::floor(static_cast<double>(frames) / ratio);
    CueSamples out(static_cast<std::size_t>(std::max(outFrames, 1.0)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double at = static_cast<double>(i) * ratio;
        const auto k = std::min(static_cast<std::size_t>(at), frames - 1);
        const float frac = static_cast<float>(at - static_cast<double>(k));
        const float next = k + 1 < frames ? mono[k + 1] : mono[k];
        out[i] = mono[k] + (next - mono[k]) * frac;
    }
    return out;
}

void CueMixer::play(const CueSamples* cue, bool loop) {
    stop();
    if (cue == nullptr || cue->empty()) {
        return;
    }
    m_voices.push_back(Voice{cue, 0, loop, -1});
}

void CueMixer::stop() {
    if (m_voices.empty() || m_voices.back().fadeLeft >= 0) {
        return;
    }
    m_voices.back().fadeLeft = kFadeFrames;
    if (m_voices.size() > kMaxFading) {
        m_voices.erase(m_voices.begin(), m_voices.begin() + static_cast<std::ptrdiff_t>(
                                                                m_voices.size() - kMaxFading));
    }
}

void CueMixer::render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& v : m_voices) {
        const CueSamples& s = *v.cue;
        for (float& o : out) {
            if (v.position >= s.size()) {
                if (!v.loop) {
                    break;
                }
                v.position = 0;
            }
            if (v.fadeLeft == 0) {
                break;
            }
            float gain = 1.0f;
            if (v.fadeLeft > 0) {
                gain = static_cast<float>(v.fadeLeft) / kFadeFrames;
                --v.fadeLeft;
            }
            o += s[v.position++] * gain;
        }
    }
    std::erase_if(m_voices, [](const Voice& v) {
        return v.fadeLeft == 0 || (!v.loop && v.position >= v.cue->size());
    });
}

void CueMixer::render(std::span<std::int16_t> out) {
    m_scratch.resize(out.size());
    render(std::span<float>(m_scratch));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float x = std::clamp(m_scratch[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<std::int16_t>(std::lround(x));
    }
}

static_assert(alignof(CueSamples) >= 8, "a cue's address leaves three bits free");

void CueRequests::postPlay(const CueSamples* cue, bool loop) {
    if (cue == nullptr) {
        postStop();
        return;
    }
    m_request.store(reinterpret_cast<std::uintptr_t>(cue) | kPlay | (loop ? kLoop : 0),
                    std::memory_order_release);
}

void CueRequests::postStop() {
    m_request.store(kStop, std::memory_order_release);
}

void CueRequests::applyTo(CueMixer& mixer) {
    const std::uintptr_t r = m_request.exchange(0, std::memory_order_acquire);
    if (r == kStop) {
        mixer.stop();
    } else if ((r & kPlay) != 0) {
        mixer.play(reinterpret_cast<const CueSamples*>(r & ~(kStop | kPlay | kLoop)),
                   (r & kLoop) != 0);
    }
}

// In one write, so that the server never sees the queue cut short between
// a move back and the sound written over it.
void CueQueue::render(std::int64_t frames, std::int64_t seek, const Write& write) {
    if (frames <= 0) {
        return;
    }
    m_frames.resize(static_cast<std::size_t>(frames));
    for (std::int64_t done = 0; done < frames; done += kPieceFrames) {
        const std::int64_t piece = std::min<std::int64_t>(frames - done, kPieceFrames);
        m_marks.emplace_back(m_written + done, m_mixer);
        m_mixer.render(std::span<std::int16_t>(m_frames).subspan(static_cast<std::size_t>(done),
                                                                 static_cast<std::size_t>(piece)));
    }
    write(seek, m_frames);
    m_written += frames;
}

void CueQueue::pump(std::int64_t heard, std::int64_t ahead, std::int64_t startAhead,
                    std::int64_t asked, CueRequests& requests, const Write& write) {
    heard = std::min(heard, m_written);
    while (m_marks.size() > 1 && m_marks[1].first <= heard) {
        m_marks.pop_front();
    }
    std::int64_t seek = 0;
    if (requests.pending()) {
        auto from = m_marks.begin();
        while (from != m_marks.end() && from->first < heard + startAhead) {
            ++from;
        }
        if (from != m_marks.end()) {
            seek = from->first - m_written;
            m_written = from->first;
            m_mixer = std::move(from->second);
            m_marks.erase(from, m_marks.end());
        }
        requests.applyTo(m_mixer);
    }
    // Everything moved back over is written again, at least.
    render(std::max({heard + ahead - m_written, -seek, asked}), seek, write);
}

}  // namespace zelbo
