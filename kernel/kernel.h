#pragma once
// dru_cKernel: the display kernel. Owns the one top-level window, its device
// context and OpenGL context, switches the display to full screen and back,
// routes window messages to its virtual hooks and draws one frame per call
// of Update. One kernel is live at a time (GetInstance).

#include <atomic>
#include <cstdint>

#include "platform/win32/win32.h"

class dru_cKernel {
public:
    dru_cKernel();
    virtual ~dru_cKernel();

    static dru_cKernel* GetInstance();

    // bitsPerPixel -1: windowed at the desktop's depth; any other value: full
    // screen at that depth. x, y: client-area corner when windowed, -1 centres.
    virtual bool Create(const char* title, uint32_t width, uint32_t height, int32_t x, int32_t y,
                        int32_t bitsPerPixel);
    virtual void DestroyDisplayWindow();
    // May be called from the thread of a sound callback (the sound
    // library's own, or another that called it): the layer applies the text
    // on the window's thread. Always returns false.
    virtual bool SetWindowTitle(const char* text);
    virtual int32_t GetClientX();
    virtual int32_t GetClientY();
    virtual uint32_t GetClientWidth();
    virtual uint32_t GetClientHeight();
    virtual bool Update();
    virtual bool OnClose();
    virtual bool OnResize(int32_t width, int32_t height);
    virtual void Render();

    void SetProjection();
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool alive;
    bool displayModeChanged;
    // Read by a sound callback's thread (SetWindowTitle), written by this
    // thread.
    std::atomic<HWND> window;
    HDC deviceContext;
    HGLRC renderContext;
    bool active;

protected:
    // The live kernel; read from a sound callback's thread through
    // GetInstance.
    static std::atomic<dru_cKernel*> instance;

private:
    // The teardown the destructor runs: always this class's own, never an
    // override, since a derived part is already gone by then.
    void DestroyDisplayWindowImpl();
};
