/*
 * Runs the program's message loop and passes window events to their handlers. Run registers the
 * application as the platform's event sink, then alternates between pumping events and calling the
 * idle handler. Terminate only sets a flag, so the loop ends at its next check.
 */
#include "Application.h"

#include <new>

#include "Exception.h"

TApplication* Application = nullptr;

// Catches whatever the handler throws, so that it does not unwind through the platform code that
// delivered the event.
template <typename F> void TApplication::Dispatch(F&& handler) {
    try {
        handler();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TApplication::Run(TForm& mainForm) {
    mainForm_ = &mainForm;
    platform::Get().SetEventSink(this);
    Dispatch([&] {
        if (mainForm.OnShow) mainForm.OnShow();
    });
    while (!terminated_) {
        try {
            ProcessMessages();
            // An event just handled may have ended the program; the idle handler must not run
            // after that.
            if (terminated_) break;
            // Stays true when there is no idle handler, so the loop blocks instead of spinning.
            bool done = true;
            if (OnIdle) OnIdle(done);
            if (done && !terminated_) platform::Get().WaitEvent();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
}

void TApplication::ProcessMessages() { platform::Get().PumpEvents(); }

void TApplication::ProcessMessagesOrWait(int ms) { platform::Get().PumpEventsOrWait(ms); }

void TApplication::HandleException(std::exception_ptr error) {
    if (OnException) {
        OnException(error);
        return;
    }
    // EAbort has to be caught before std::exception, its base, or a silent abort would show a
    // message and end the program.
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        MessageBox(e.what(), Title);
        ExitCode = 1;
        Terminate();
    }
}

bool TApplication::Active() const { return platform::Get().IsActive(); }

void TApplication::MessageBox(const std::string& text, const std::string& caption) {
    platform::Get().MessageBox(caption, text);
}

void TApplication::KeyDown(int virtualKey, bool alt) {
    if (EventTarget) Dispatch([&] { EventTarget->KeyDown(virtualKey, alt); });
}

void TApplication::ActiveChanged(bool active) {
    if (EventTarget) Dispatch([&] { EventTarget->ActiveChanged(active); });
}

void TApplication::MouseMoved() {
    if (EventTarget) Dispatch([&] { EventTarget->MouseMoved(); });
}

void TApplication::PaintRequested() {
    if (EventTarget) Dispatch([&] { EventTarget->PaintRequested(); });
}

void TApplication::CloseRequested() {
    if (mainForm_) Dispatch([&] { mainForm_->Close(); });
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    platform::Get().SetCaption(caption);
}

void TForm::Close() {
    // A form that has closed does not ask again; one whose close was refused does.
    if (closed_) return;
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(canClose);
    if (!canClose) return;
    closed_ = true;
    if (Application) Application->Terminate();
}
