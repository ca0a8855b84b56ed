#include "sound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>
#include <map>

#include "data_files.h"

namespace zelbo {

namespace {

// Whether a file is there and starts as a RIFF WAVE file; anything else is
// left silent before the player would complain about it.
bool looksLikeWave(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.endsWith("WAVE");
}

void settleAtExit();

// The program's player: one QSoundEffect per cue file, kept once loaded so
// that a cue starts without reading its file again. The effects are never
// deleted: with Qt 6.4 deleting an effect whose file is still being read in
// the background can hang or crash the program as it closes.
class EffectSink : public SoundSink {
public:
    void play(const std::string& fullName, bool loop) override {
        stop();
        const QString path = QString::fromStdString(fullName);
        if (QCoreApplication::instance() == nullptr || !looksLikeWave(path)) {
            return;
        }
        QSoundEffect*& effect = m_effects[fullName];
        if (effect == nullptr) {
            if (m_effects.size() == 1) {
                qAddPostRoutine(settleAtExit);
            }
            effect = new QSoundEffect;
            effect->setSource(QUrl::fromLocalFile(path));
        }
        if (effect->status() == QSoundEffect::Error) {
            return;
        }
        effect->setLoopCount(loop ? QSoundEffect::Infinite : 1);
        effect->play();
        m_current = effect;
    }

    void stop() override {
        if (m_current != nullptr) {
            m_current->stop();
        }
        m_current = nullptr;
    }

    // Waits (a second at most) until no cue file is still being read, and
    // silences the player. Qt 6.4 hangs at exit when a file is read while
    // the program ends.
    void settle() {
        stop();
        QElapsedTimer clock;
        clock.start();
        while (loading() && clock.elapsed() < 1000) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        }
    }

private:
    bool loading() const {
        for (const auto& [name, effect] : m_effects) {
            if (effect->status() == QSoundEffect::Loading) {
                return true;
            }
        }
        return false;
    }

    std::map<std::string, QSoundEffect*> m_effects;
    QSoundEffect* m_current = nullptr;
};

EffectSink& effectSink() {
    static EffectSink* sink = new EffectSink;  // lives until the process ends
    return *sink;
}

void settleAtExit() {
    effectSink().settle();
}

}  // namespace

SoundSink& programSoundSink() {
    return effectSink();
}

std::string soundFileName(std::string_view appPath, std::string_view file) {
    std::string name(appPath);
    if (name.empty() || name.back() != '/') {
        name += '/';
    }
    name += file;
    return name;
}

SoundPlayer::SoundPlayer() : m_sink(&programSoundSink()) {}

SoundPlayer::SoundPlayer(SoundSink& sink) : m_sink(&sink) {}

void SoundPlayer::setSink(SoundSink* sink) {
    SoundSink* next = sink != nullptr ? sink : &programSoundSink();
    if (next != m_sink) {
        m_sink->stop();
    }
    m_sink = next;
}

void SoundPlayer::setDirectory(std::string_view appPath) {
    m_directory = std::string(appPath);
}

void SoundPlayer::Sound_Play(std::string_view file, int mode) {
    if (m_soundOff == 1) {
        return;
    }
    if (mode != 0 && mode != 1) {
        return;
    }
    std::string dir = m_directory;
    if (dir.empty() && QCoreApplication::instance() != nullptr) {
        dir = QCoreApplication::applicationDirPath().toStdString();
    }
    m_sink->play(dataFilePath(dir, file), mode == 1);
}

void SoundPlayer::Sound_Stop() {
    m_sink->stop();
}

void SoundPlayer::Sound_On() {
    m_soundOff = 0;
}

void SoundPlayer::Sound_Off() {
    Sound_Stop();
    m_soundOff = 1;
}

void Sound_Shutdown() {
    effectSink().settle();
}

}  // namespace zelbo
