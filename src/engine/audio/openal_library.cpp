// The sound library opened when a sound device is first asked for: every OpenAL function the
// output and the sound benches call, forwarded. A headless run never maps it, nor ALSA and what
// ALSA pulls in.
#include <AL/al.h>
#include <AL/alc.h>

#include "engine/base/shared_library.hpp"

namespace {
// Two names of one library: the first carries the version that runtime packages install, the
// second is the bare name that usually comes only with development packages. The object sits in an
// unnamed namespace, so the lines below are its only users and other files reach the library
// through the functions themselves.
engine::SharedLibrary openal({"libopenal.so.1", "libopenal.so"}, "Sound");
}  // namespace

// Each line gives the library object, the return type, the function name, the parameter list and
// then the same names as they are passed on. Both lists stand in parentheses so that their commas
// do not split them into further macro arguments; a function without parameters, such as
// alGetError, gives two empty pairs. Types and their order have to agree with AL/al.h and
// AL/alc.h, which declare the same names. When the output starts to call another core function, it
// needs its own line here, whereas extension functions are fetched by name through
// alcGetProcAddress.
LK_FORWARD_TO(openal, void, alBufferData,
              (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq),
              (buffer, format, data, size, freq))
LK_FORWARD_TO(openal, void, alBufferiv, (ALuint buffer, ALenum param, const ALint* values), (buffer, param, values))
LK_FORWARD_TO(openal, void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
LK_FORWARD_TO(openal, void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
LK_FORWARD_TO(openal, void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
LK_FORWARD_TO(openal, void, alGenSources, (ALsizei n, ALuint* sources), (n, sources))
LK_FORWARD_TO(openal, ALenum, alGetError, (), ())
LK_FORWARD_TO(openal, void, alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value))
LK_FORWARD_TO(openal, ALboolean, alIsExtensionPresent, (const ALchar* extname), (extname))
LK_FORWARD_TO(openal, void, alSourcePause, (ALuint source), (source))
LK_FORWARD_TO(openal, void, alSourcePlay, (ALuint source), (source))
LK_FORWARD_TO(openal, void, alSourceRewind, (ALuint source), (source))
LK_FORWARD_TO(openal, void, alSourceStop, (ALuint source), (source))
LK_FORWARD_TO(openal, void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
LK_FORWARD_TO(openal, void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
LK_FORWARD_TO(openal, ALCboolean, alcCloseDevice, (ALCdevice * device), (device))
LK_FORWARD_TO(openal, ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attrlist), (device, attrlist))
LK_FORWARD_TO(openal, void, alcDestroyContext, (ALCcontext * context), (context))
LK_FORWARD_TO(openal, void, alcGetIntegerv, (ALCdevice * device, ALCenum param, ALCsizei size, ALCint* values),
              (device, param, size, values))
LK_FORWARD_TO(openal, void*, alcGetProcAddress, (ALCdevice * device, const ALCchar* funcname), (device, funcname))
LK_FORWARD_TO(openal, const ALCchar*, alcGetString, (ALCdevice * device, ALCenum param), (device, param))
LK_FORWARD_TO(openal, ALCdevice*, alcGetContextsDevice, (ALCcontext * context), (context))
LK_FORWARD_TO(openal, ALCcontext*, alcGetCurrentContext, (), ())
LK_FORWARD_TO(openal, ALCboolean, alcIsExtensionPresent, (ALCdevice * device, const ALCchar* extname),
              (device, extname))
LK_FORWARD_TO(openal, ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context))
LK_FORWARD_TO(openal, ALCdevice*, alcOpenDevice, (const ALCchar* devicename), (devicename))
