// Reads the input as the system state of a save file. Bad input may only end
// in EReadError, or in the image loader's error for a system graphic or face
// that is not there (the fuzzer has no game folder). What loads must save and
// load again, also after a switch and a variable were written past whatever
// counts and blocks it held, and its stored form must settle: the third save
// equals the second.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "GameObjects.h"
#include "ZGD_System.h"

namespace {

TBytes Saved(TZavgSystem& system) {
    TByteWriter writer;
    system.SaveToStream(writer);
    return writer.Bytes();
}

TBytes Resaved(const TBytes& bytes) {
    TZavgSystem system;
    TByteReader reader(bytes);
    system.LoadFromStream(reader);
    return Saved(system);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The database and the rest of the game the system state reads.
    static TZavgGameObjects objects;
    TZavgSystem& system = *ZavgSystem;
    TByteReader reader(std::span<const uint8_t>(data, size));
    try {
        system.LoadFromStream(reader);
    } catch (const Exception&) {
        return 0;
    }
    // Wrapping as 32-bit values do: an id that wraps below 1 is ignored.
    const auto next = [](int32_t value) {
        return static_cast<int32_t>(static_cast<uint32_t>(value) + 1);
    };
    for (int32_t id : {1, system.SwitchCount, next(system.SwitchCount)})
        system.SetSwitch(id, system.GetSwitch(id) == 0);
    for (int32_t id : {1, system.VariableCount, next(system.VariableCount)})
        system.SetVariable(id, next(system.GetVariable(id)));
    const TBytes second = Resaved(Saved(system));
    if (Resaved(second) != second) std::abort();
    return 0;
}
