#pragma once

#include <exception>
#include <functional>
#include <string>

#include "Platform.h"

class TForm;

// The application object: one message loop that pumps window events and, when
// none are pending, calls the idle handler. Exceptions that escape an event
// handler or the idle handler go to OnException.
class TApplication : public platform::EventSink {
public:
    std::string Title;
    // Called when no event is pending; leaving Done true makes the loop block
    // until an event arrives, false calls it again at once.
    std::function<void(bool& done)> OnIdle;
    std::function<void(std::exception_ptr)> OnException;
    // Receives the window's events (the screen component).
    platform::EventSink* EventTarget = nullptr;
    // The exit status of the program: 1 after a fatal error.
    int ExitCode = 0;

    // Shows the main form (its OnShow) and runs the loop until Terminate.
    void Run(TForm& mainForm);
    // Handles every pending event.
    void ProcessMessages();
    // The same; when none is pending, first waits up to Ms milliseconds for one.
    void ProcessMessagesOrWait(int ms);
    void HandleException(std::exception_ptr error);
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    bool Active() const;
    TForm* MainForm() const { return mainForm_; }
    void MessageBox(const std::string& text, const std::string& caption);

    // EventSink: every event goes to EventTarget, its exceptions to HandleException.
    void KeyDown(int virtualKey, bool alt) override;
    void ActiveChanged(bool active) override;
    void MouseMoved() override;
    void CloseRequested() override;
    void PaintRequested() override;

private:
    template <typename F> void Dispatch(F&& handler);
    bool terminated_ = false;
    TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// A top-level form: asked before it closes; closing the main form ends the application.
class TForm {
public:
    virtual ~TForm() = default;
    std::function<void()> OnShow;
    std::function<void(bool& canClose)> OnCloseQuery;

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // Asks OnCloseQuery; when it agrees, the form closes and the application terminates.
    void Close();
    bool Closed() const { return closed_; }

private:
    std::string caption_;
    bool closed_ = false;
};
