#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelbo {

// The sound switch: 1 when the user has switched sound off, 0 when on.
// Lives as long as the program; Start and Reset leave it alone.
inline std::int16_t soundOff = 0;

// What actually makes the sound: plays one file at a time, once or looping,
// without waiting; a new file replaces the one playing. A file that cannot be
// played gives silence. Tests install one that records the calls.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual void play(const std::string& fullName, bool loop) = 0;
    virtual void stop() = 0;
};

// Installs the sink that Sound_Play and Sound_Stop use; nullptr puts back
// the program's own player (QSoundEffect). The sink is not owned.
void setSoundSink(SoundSink* sink);

// The directory of the cue files; while it is not set (or set empty), the
// program's directory.
void setSoundDirectory(std::string_view appPath);

// Returns the full name of a cue: the directory and the file name with
// exactly one separator between them.
std::string soundFileName(std::string_view appPath, std::string_view file);

// Plays a cue file of the program's directory (of ../share/zelbo/ beside it
// when the file is not there): mode 0 once, mode 1 looping,
// any other mode nothing; nothing either while sound is switched off.
// Returns at once.
void Sound_Play(std::string_view file, int mode);
// Silences whatever is playing, whether sound is switched on or off.
void Sound_Stop();

// Before the program ends: silences the player and lets a cue file that is
// still being read finish (a second at most). Runs by itself when the
// application object goes.
void Sound_Shutdown();

// Menu f2 (sound on): the next cue is heard; nothing starts now.
void Sound_On();
// Menu f3 (sound off): silence now and from now on.
void Sound_Off();

}  // namespace zelbo
