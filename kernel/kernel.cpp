/*
 * Creates and tears down a single OpenGL window for the program: a registered class, an optional
 * full-screen display mode, a device context, a pixel format and a current rendering context, then
 * baseline GL state and the extensions. The static instance pointer lets WindowProc route messages
 * to the one live kernel, and the alive flag marks when DestroyDisplayWindowImpl has anything to
 * release. Update pumps one message and draws a frame through the virtual Render; OnResize,
 * OnClose and Render are the hooks a subclass such as dru_cDemoKernel overrides. Create must
 * succeed before Update draws anything.
 */
#include "kernel/kernel.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "glext/glext.h"

// Atomic because it is read from WindowProc and written by the constructor and destructor.
std::atomic<dru_cKernel*> dru_cKernel::instance{nullptr};

namespace {
// One name shared by RegisterClassA, CreateWindowExA and UnregisterClassA, so all three refer to
// the same class.
const char kClassName[] = "dru_cKernel";

// Creation and teardown errors use different captions, which tells the two phases apart.
void CreateError(const char* text) { MessageBoxA(nullptr, text, "ERROR", MB_OK); }
void TeardownError(const char* text) { MessageBoxA(nullptr, text, "Error", MB_OK); }

// Centres `size` on a screen of `screen` pixels. A window larger than the
// screen goes to 0 rather than to an unsigned wrap-around far off screen.
int32_t Centre(int screen, uint32_t size) {
    // Example: a 1920-pixel screen and an 800-pixel window give (1920 - 800) / 2 = 560; a
    // 2000-pixel window gives 0.
    if (screen <= 0 || static_cast<uint32_t>(screen) <= size) return 0;
    return static_cast<int32_t>((static_cast<uint32_t>(screen) - size) / 2);
}
// Both corners of the window's client area in screen coordinates; false
// without a window.
bool ClientCorners(HWND window, POINT* topLeft, POINT* bottomRight) {
    if (window == nullptr) return false;
    RECT r;
    GetClientRect(window, &r);
    *topLeft = POINT{r.left, r.top};
    *bottomRight = POINT{r.right, r.bottom};
    // GetClientRect always reports the top-left as 0,0, so both corners are converted to get the
    // real screen position.
    ClientToScreen(window, topLeft);
    ClientToScreen(window, bottomRight);
    return true;
}
}  // namespace

dru_cKernel::dru_cKernel()
    : alive(false),
      displayModeChanged(false),
      window(nullptr),
      deviceContext(nullptr),
      renderContext(nullptr),
      active(true) {
    // WindowProc finds the kernel only through this pointer, so a later kernel replaces an earlier
    // one as the target of messages.
    instance = this;
}

dru_cKernel::~dru_cKernel() {
    // The Impl version is called directly; its alive guard makes it a no-op when Create never
    // succeeded or the window was already closed.
    DestroyDisplayWindowImpl();
    instance = nullptr;
}

dru_cKernel* dru_cKernel::GetInstance() { return instance; }

bool dru_cKernel::Create(const char* title, uint32_t width, uint32_t height, int32_t x, int32_t y,
                         int32_t bitsPerPixel) {
    // Any value other than -1 is taken as a full-screen colour depth; -1 means a window on the
    // current desktop.
    const bool fullScreen = bitsPerPixel != -1;

    // 1. The window rectangle around a width x height client area.
    RECT rect = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    DWORD exStyle = WS_EX_APPWINDOW;
    DWORD style = WS_POPUP;
    if (!fullScreen) {
        // Example: an 800x600 window on a 1920x1080 screen is placed at 560,240.
        if (x == -1) x = Centre(GetSystemMetrics(SM_CXSCREEN), width);
        if (y == -1) y = Centre(GetSystemMetrics(SM_CYSCREEN), height);
        rect.left += x;
        rect.right += x;
        rect.top += y;
        rect.bottom += y;
        exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        style = WS_OVERLAPPEDWINDOW;
    }
    // Grows the rectangle by the border and caption of the chosen style, so the client area stays
    // exactly width x height.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);

    // 2. The window class.
    HINSTANCE module = GetModuleHandleA(nullptr);
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    // CS_OWNDC gives the window a private device context, which keeps the one from GetDC valid for
    // the pixel format and rendering context.
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &dru_cKernel::WindowProc;
    wc.hInstance = module;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    // Registration fails before alive is set, so nothing is torn down on this path.
    if (RegisterClassA(&wc) == 0) {
        CreateError("dru_cKernel::Create() : RegisterClass() failed.");
        return false;
    }
    // From here on a failure releases what exists through the teardown.
    alive = true;

    // 3. Display mode and the colour depth to ask for.
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof(mode));
    mode.dmSize = sizeof(mode);
    BYTE colourBits = 0;
    if (fullScreen) {
        mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
        mode.dmPelsWidth = width;
        mode.dmPelsHeight = height;
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        // CDS_FULLSCREEN makes the mode change temporary; teardown also restores it itself through
        // displayModeChanged.
        if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
            DestroyDisplayWindow();
            CreateError("dru_cKernel::Create() : ChangeDisplaySettings() failed.");
            return false;
        }
        displayModeChanged = true;
        colourBits = static_cast<BYTE>(bitsPerPixel);
    } else {
        // In a window the pixel format asks for the desktop's current depth, so the format matches
        // the screen.
        EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
        colourBits = static_cast<BYTE>(mode.dmBitsPerPel);
    }

    // 4. The window, created hidden.
    window = CreateWindowExA(exStyle, kClassName, title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                             rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                             nullptr, nullptr, module, nullptr);
    // Every failure from here on tears down whatever exists before reporting, so the caller gets
    // no half-built window.
    if (window == nullptr) {
        DestroyDisplayWindow();
        CreateError("dru_cKernel::Create() : CreateWindowEx() failed.");
        return false;
    }

    // 5. Device context.
    deviceContext = GetDC(window);
    if (deviceContext == nullptr) {
        DestroyDisplayWindow();
        CreateError("dru_cKernel::Create() : GetDC() failed.");
        return false;
    }

    // 6. Pixel format: double-buffered RGBA, 16-bit depth, nothing else.
    PIXELFORMATDESCRIPTOR pfd;
    std::memset(&pfd, 0, sizeof(pfd));
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = colourBits;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    // ChoosePixelFormat returns the closest match it finds, which may differ from the request; 0
    // means nothing matched.
    const int format = ChoosePixelFormat(deviceContext, &pfd);
    if (format == 0) {
        DestroyDisplayWindow();
        CreateError("dru_cKernel::Create() : ChoosePixelFormat() failed.");
        return false;
    }
    if (!SetPixelFormat(deviceContext, format, &pfd)) {
        DestroyDisplayWindow();
        CreateError("dru_cKernel::Create() : SetPixelFormat() failed.");
        return false;
    }

    // 7. Rendering context, current on this thread.
    renderContext = wglCreateContext(deviceContext);
    if (renderContext == nullptr) {
        DestroyDisplayWindow();
        CreateError("dru_cKernel::Create() : wglCreateContext() failed.");
        return false;
    }
    // GL calls below need a context current on this thread, so a failure here stops creation.
    if (!wglMakeCurrent(deviceContext, renderContext)) {
        DestroyDisplayWindow();
        CreateError("dru_cKernel::Create() : wglMakeCurrent() failed.");
        return false;
    }

    // 8. Show. The activation and size notifications this brings reach
    // WindowProc: priority, viewport and projection are set there.
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);

    // 9. Baseline render state; the scenes build on it and nothing resets it.
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glDepthRange(0.0, 1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // With alignment 1, pixel rows are read and written tightly packed: a 5-pixel RGB row is 15
    // bytes with no padding to 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The projection is built from the real client area, which the window now has.
    SetProjection();

    // 10. Extensions. A failure keeps the window for the caller to tear down.
    return ExtInit() == 0;
}

void dru_cKernel::DestroyDisplayWindow() { DestroyDisplayWindowImpl(); }

void dru_cKernel::DestroyDisplayWindowImpl() {
    // Teardown runs from WM_CLOSE, failed creation and the destructor; this guard lets any of them
    // come first.
    if (!alive) return;
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);

    // The desktop mode is restored before the context and window are released.
    if (displayModeChanged) {
        ChangeDisplaySettingsA(nullptr, 0);
        displayModeChanged = false;
    }
    if (renderContext != nullptr) {
        // The context is made not current before it is deleted, and the context goes before the DC
        // and window, in reverse order of creation.
        if (!wglMakeCurrent(nullptr, nullptr))
            TeardownError("dru_cKernel::DestroyDisplayWindow() : wglMakeCurrent() failed.");
        if (!wglDeleteContext(renderContext))
            TeardownError("dru_cKernel::DestroyDisplayWindow() : wglDeleteContext() failed.");
        renderContext = nullptr;
    }
    if (deviceContext != nullptr) {
        if (ReleaseDC(window, deviceContext) == 0)
            TeardownError("dru_cKernel::DestroyDisplayWindow() : ReleaseDC() failed.");
        deviceContext = nullptr;
    }
    if (window != nullptr) {
        if (!DestroyWindow(window))
            TeardownError("dru_cKernel::DestroyDisplayWindow() : DestroyWindow() failed.");
        window = nullptr;
    }
    // The class is unregistered only after its window is destroyed, since a class with existing
    // windows cannot be unregistered.
    if (!UnregisterClassA(kClassName, GetModuleHandleA(nullptr)))
        TeardownError("dru_cKernel::DestroyDisplayWindow() : UnregisterClass() failed.");
    alive = false;
}

bool dru_cKernel::SetWindowTitle(const char* text) {
    HWND w = window;
    // The title is set only when both the window and the text exist.
    if (w != nullptr && text != nullptr) SetWindowTextA(w, text);
    return false;
}

int32_t dru_cKernel::GetClientX() {
    POINT topLeft, bottomRight;
    return ClientCorners(window, &topLeft, &bottomRight) ? topLeft.x : 0;
}

int32_t dru_cKernel::GetClientY() {
    POINT topLeft, bottomRight;
    return ClientCorners(window, &topLeft, &bottomRight) ? topLeft.y : 0;
}

uint32_t dru_cKernel::GetClientWidth() {
    POINT topLeft, bottomRight;
    // Without a window the size is 0, which SetProjection handles.
    if (!ClientCorners(window, &topLeft, &bottomRight)) return 0;
    return static_cast<uint32_t>(bottomRight.x - topLeft.x);
}

uint32_t dru_cKernel::GetClientHeight() {
    POINT topLeft, bottomRight;
    if (!ClientCorners(window, &topLeft, &bottomRight)) return 0;
    return static_cast<uint32_t>(bottomRight.y - topLeft.y);
}

bool dru_cKernel::Update() {
    MSG msg;
    // At most one message is handled per call, so a frame is drawn between messages.
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // While minimised, active is false and no frame is drawn.
    if (active && renderContext != nullptr && deviceContext != nullptr && window != nullptr) {
        Render();
        SwapBuffers(deviceContext);
    }
    // The caller's loop ends once teardown has cleared alive, for instance after WM_CLOSE.
    return alive;
}

// Returning false from an override keeps the window open on WM_CLOSE.
bool dru_cKernel::OnClose() { return true; }

bool dru_cKernel::OnResize(int32_t width, int32_t height) {
    glViewport(0, 0, width, height);
    SetProjection();
    return true;
}

// Clears colour and depth; dru_cDemoKernel::Render calls this before drawing its parts.
void dru_cKernel::Render() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void dru_cKernel::SetProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const uint32_t w = GetClientWidth();
    uint32_t h = GetClientHeight();
    // A minimised window reports a 0 x 0 client area; no frame is drawn then,
    // and the restore rebuilds the projection, so any finite aspect will do.
    if (h == 0) h = 1;
    // Example: an 800x600 client area gives an aspect of 800 / 600 = 1.333.
    const double aspect = static_cast<double>(w) / static_cast<double>(h);
    // 60-degree vertical field of view and depth from 0.1 to 10000.
    gluPerspective(60.0, aspect, static_cast<double>(0.1f), 10000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

LRESULT CALLBACK dru_cKernel::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    dru_cKernel* kernel = GetInstance();
    // Messages sent before any kernel exists get default handling.
    if (kernel == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);

    switch (message) {
        case WM_SIZE:
            // Size messages that arrive before the rendering context exists are left to default
            // handling, since GL calls need the context.
            if (kernel->renderContext == nullptr) break;
            // OnResize returning true passes the message on to DefWindowProcA; false ends it with
            // 0.
            if (kernel->OnResize(LOWORD(lParam), HIWORD(lParam))) break;
            return 0;
        case WM_ACTIVATE:
            // Only the minimised flag counts: a deactivated but visible
            // window keeps drawing.
            if (HIWORD(wParam) != 0) {
                kernel->active = false;
                SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
            } else {
                kernel->active = true;
                SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
            }
            break;
        case WM_CLOSE:
            // An OnClose that returns false ends the message here, so the window stays open.
            if (!kernel->OnClose()) return 0;
            kernel->DestroyDisplayWindow();
            break;
        case WM_SYSCOMMAND:
            // No screen saver and no monitor power-down while the demo runs.
            if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
