#include "sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <map>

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

// The program's player: one QSoundEffect per cue file, kept once loaded so
// that a cue starts without reading its file again. The effects belong to the
// application object and go with it.
class EffectSink : public SoundSink {
public:
    void play(const std::string& fullName, bool loop) override {
        stop();
        const QString path = QString::fromStdString(fullName);
        if (QCoreApplication::instance() == nullptr || !looksLikeWave(path)) {
            return;
        }
        QPointer<QSoundEffect>& effect = m_effects[fullName];
        if (effect.isNull()) {
            effect = new QSoundEffect(QCoreApplication::instance());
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
        if (!m_current.isNull()) {
            m_current->stop();
        }
        m_current = nullptr;
    }

private:
    std::map<std::string, QPointer<QSoundEffect>> m_effects;
    QPointer<QSoundEffect> m_current;
};

EffectSink& effectSink() {
    static EffectSink sink;
    return sink;
}

SoundSink* g_sink = nullptr;
std::string g_directory;
bool g_directorySet = false;

SoundSink& sink() { return g_sink != nullptr ? *g_sink : effectSink(); }

std::string directory() {
    if (!g_directorySet && QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath().toStdString();
    }
    return g_directory;
}

}  // namespace

void setSoundSink(SoundSink* s) {
    if (g_sink != s) {
        sink().stop();
    }
    g_sink = s;
}

void setSoundDirectory(std::string_view appPath) {
    g_directory = std::string(appPath);
    g_directorySet = !appPath.empty();
}

std::string soundFileName(std::string_view appPath, std::string_view file) {
    std::string name(appPath);
    if (name.empty() || name.back() != '/') {
        name += '/';
    }
    name += file;
    return name;
}

void Sound_Play(std::string_view file, int mode) {
    if (soundOff == 1) {
        return;
    }
    if (mode != 0 && mode != 1) {
        return;
    }
    sink().play(soundFileName(directory(), file), mode == 1);
}

void Sound_Stop() { sink().stop(); }

void Sound_On() { soundOff = 0; }

void Sound_Off() {
    Sound_Stop();
    soundOff = 1;
}

SoundMenu soundMenu() { return soundOff == 1 ? SoundMenu{true, false} : SoundMenu{false, true}; }

}  // namespace zelbo
