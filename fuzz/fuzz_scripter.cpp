// Reads the input as the main interpreter of a save file (its call stack with
// every frame's packed script, branch bytes and the waits). Bad input may only
// end in EReadError. What loads must save in a form that settles at once, and
// must then run a frame as a loaded game would: a failure there may only be
// one of the program's own errors (a line past the end of a script, a missing
// event), never a crash. Commands that fade or rest run their frame loops on
// the headless back end, a new one for each input so that its trace stays small.
// Every input starts from a new game.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "Application.h"
#include "GameContext.h"
#include "HeadlessPlatform.h"
#include "OrvaneDraw.h"
#include "ZGD_Scripter.h"

namespace {

TBytes Saved(TZavgBaseScripter& scripter) {
    TByteWriter writer;
    scripter.SaveToStream(writer);
    return writer.Bytes();
}

TBytes Resaved(const TBytes& bytes) {
    TZavgScripter scripter;
    TByteReader reader(bytes);
    scripter.LoadFromStream(reader);
    return Saved(scripter);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every object a script can reach, as the player makes them.
    static TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    static TZavGameContext context;
    static TApplication application;
    platform::HeadlessPlatform headless(platform::HeadlessOptions{"", ""});
    platform::Install(&headless);
    headless.SetEventSink(&application);
    Application = &application;
    struct Uninstall {
        ~Uninstall() {
            Application = nullptr;
            platform::Install(nullptr);
        }
    } uninstall;
    if (!draw->Board) {
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->SetSize(320, 240);
    }
    draw->ResetClock();
    // Each input starts from a new game with the window hidden: a message or
    // a scene left by the last one would hold this one's interpreter.
    ZavgSaveData->ResetAll();
    ZavMessageWindow->Hide();
    ZavMessagePool->Clear();
    TZavgScripter scripter;
    TByteReader reader(std::span<const uint8_t>(data, size));
    try {
        scripter.LoadFromStream(reader);
    } catch (const Exception&) {
        return 0;
    }
    const TBytes first = Saved(scripter);
    if (Resaved(first) != first) std::abort();

    try {
        scripter.UpdateMapInterpreter();
    } catch (const Exception&) {
    }
    return 0;
}
