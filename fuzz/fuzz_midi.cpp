// The MIDI reader and the player's sequencer over it: any bytes are read or
// refused, and whatever is read plays (silently) through loops at the slowest
// and fastest speeds without a hang or a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Exception.h"
#include "Mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const canzovo::MidiSong> song;
    try {
        song = canzovo::MidiSong::Prepare(bytes, 8000);
    } catch (const Exception&) {
        return 0;
    }
    song->TickAtFrame(song->endFrame);
    canzovo::Mixer mixer(8000);
    canzovo::Command play{canzovo::Command::PlayMusic, 1};
    play.payload = new canzovo::Payload{nullptr, song};
    mixer.Post(play);
    mixer.Post({canzovo::Command::MusicSpeed, 1000});
    mixer.Process(nullptr, 4000);
    mixer.Post({canzovo::Command::MusicSpeed, 10});
    mixer.Process(nullptr, 4000);
    std::vector<float> out(2 * 512);
    mixer.Process(out.data(), 512);
    mixer.Status();
    while (canzovo::Payload* p = mixer.TakeRetired())
        delete p;
    return 0;
}
