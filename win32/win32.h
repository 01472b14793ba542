// The platform header of the shell and the scenes.
//
// On Windows it is nothing but the real system headers. Elsewhere it declares
// the subset of Win32 that the shell uses, under the real names, with the real
// field widths, field orders and constant values (LONG and DWORD are 32 bits;
// WPARAM, LPARAM, LRESULT and handles are pointer-sized), implemented over SDL2
// on Linux (win32/linux) and in a web page (win32/web, which lists how the
// browser differs), with what the two share in win32/common. Programs that
// include <windows.h> or <mmsystem.h> get this header through win32/include.
//
// Naming: everything declared here is a Win32 name. The layer's own internals
// live in layer.h and use lower case with underscores and a `layer_` prefix.
//
// Implemented: window classes (registered, unregistered, registered again)
// and top-level windows that can be destroyed and made again, the message
// queue (posted messages, quit, input, paint, in that retrieval order;
// PeekMessageA, GetMessageA, WaitMessage), activation and focus (WM_ACTIVATE,
// WM_SETFOCUS, WM_KILLFOCUS), window longs, virtual-key translation and
// WM_CHAR, system keys and Alt+F4, pixel formats chosen as the closest that
// exists, WGL contexts, buffer swaps and wglGetProcAddress, the message box
// with its buttons, the cursor, display modes (listing, testing, switching),
// the tick counters and the performance counter, GDI fonts as GL display
// lists (wglUseFontBitmapsA, wglUseFontOutlinesA), and WAV sound
// (PlaySoundA). The generic names of an ANSI build (MessageBox,
// CreateWindowEx, WNDCLASS, DEVMODE, ...) stand for the A forms, and the C
// headers that <windows.h> brings in are included.
// Not implemented: child windows, menus, timers (SetTimer), GDI drawing,
// resources, wide-character (W) functions, message hooks, and windows owned
// by other threads.
#pragma once

#ifdef _WIN32

#include <windows.h>

#else

#include <ctype.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define WINAPI
#define CALLBACK
#ifndef APIENTRY
#define APIENTRY
#endif
#ifndef WINGDIAPI
#define WINGDIAPI
#endif

// BOOL is a plain int, so a nonzero result other than 1 still counts as true. Test it against zero
// rather than comparing it with TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// The fixed-width types matter because long is 64 bits on common 64-bit Unix systems. Spelling
// DWORD or LONG as long there would change structure layouts and stop tick arithmetic from
// wrapping at 2^32.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
typedef char* LPSTR;
typedef const void* LPCVOID;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef uintptr_t UINT_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef intptr_t LONG_PTR;
// WPARAM is unsigned and LPARAM signed, so a 32-bit value widens differently in each: -1 stored in
// an LPARAM stays -1, while in a WPARAM it becomes the largest value.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef short SHORT;
typedef unsigned short USHORT;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef float FLOAT;
typedef BYTE BOOLEAN;
typedef void* PVOID;
typedef const void* LPCVOID;
typedef void* HANDLE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef CHAR TCHAR;
typedef LPSTR LPTSTR;
typedef LPCSTR LPCTSTR;
typedef DWORD COLORREF;
typedef DWORD MMRESULT;

// The compiler type of Microsoft's C that programs of this era use.
#ifndef __int64
#define __int64 long long
#endif

// Both views share the same eight bytes, and with LowPart first they agree on a little-endian
// machine. A QuadPart of 5000000000 reads as HighPart 1 and LowPart 705032704, since 5000000000 -
// 4294967296 = 705032704. QueryPerformanceCounter and QueryPerformanceFrequency write through
// QuadPart.
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER;
typedef LARGE_INTEGER* PLARGE_INTEGER;

#define TRUE 1
#define FALSE 0

// Handles are opaque pointers to types that are never defined here.
#define LAYER_DECLARE_HANDLE(name) \
    struct name##__;               \
    typedef struct name##__* name
// Each handle points to its own struct type, so C++ rejects an HDC passed where an HWND is
// expected. With a plain void* such a mix-up would compile.
LAYER_DECLARE_HANDLE(HWND);
LAYER_DECLARE_HANDLE(HDC);
LAYER_DECLARE_HANDLE(HGLRC);
LAYER_DECLARE_HANDLE(HINSTANCE);
LAYER_DECLARE_HANDLE(HICON);
LAYER_DECLARE_HANDLE(HBRUSH);
LAYER_DECLARE_HANDLE(HMENU);
LAYER_DECLARE_HANDLE(HFONT);
#undef LAYER_DECLARE_HANDLE
// An alias rather than a new handle type, so icons and cursors convert freely and the compiler
// cannot tell them apart. The same holds for HMODULE and HINSTANCE below.
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
// Any GDI object: fonts are the only kind the layer makes.
typedef void* HGDIOBJ;
// A generic function pointer. Cast it to the function's real signature before calling, because a
// call through this type passes no arguments.
typedef intptr_t(WINAPI* FARPROC)(void);
typedef intptr_t(WINAPI* PROC)(void);

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// Going through DWORD_PTR lets the argument be an integer or a pointer. The result is unsigned: a
// packed coordinate of -5 comes back as 65531, so cast it to short where negative values are
// possible.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
// Takes bits 16 to 31 and ignores anything above them on a 64-bit value. A wheel movement of -120
// reads as 65416 until it is cast to short.
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// The high word is widened to DWORD before the shift, because shifting a promoted int would
// overflow for words of 0x8000 and up. MAKELONG(640, 480) is 480 * 65536 + 640 = 31457920, or
// 0x01E00280.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
// The DWORD cast stops sign extension when LPARAM is 64 bits: MAKELPARAM(0, 0x8000) gives
// 0x80000000, not 0xFFFFFFFF80000000.
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
// Carries a 16-bit number inside a string pointer. The result is below 65536 and must not be read
// as text, so code taking such a name has to check for a small value before dereferencing it.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// Red sits in the lowest byte and blue in the third, so RGB(255, 128, 0) is 0x000080FF. Each
// component is cut to a byte first, which makes 256 wrap to 0 rather than spill into its
// neighbour.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
// Leaves the literal narrow, which matches TCHAR being char.
#define TEXT(text) text
#define ZeroMemory(destination, length) memset((destination), 0, (length))
// The length comes before the fill value, the reverse of memset, and the macro swaps them back.
#define FillMemory(destination, length, fill) memset((destination), (fill), (length))
// Expands to memcpy, so the two blocks must not overlap. MoveMemory expands to memmove and allows
// overlap.
#define CopyMemory(destination, source, length) memcpy((destination), (source), (length))
#define MoveMemory(destination, source, length) memmove((destination), (source), (length))

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

// Laid out like POINT but a distinct type, so the two do not assign to each other without copying
// the members.
typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL;

// The right and bottom edges lie just outside the rectangle, so the width is right - left with no
// added 1: left 100 and right 740 is 640 wide.
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;
typedef RECT* LPRECT;

// One retrieved message. TranslateMessage and DispatchMessageA take it by const pointer, so the
// same record can be passed to one and then the other.
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG;
typedef MSG* LPMSG;

typedef struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA;

// The leading cbSize shifts the fields after it, so a WNDCLASSA cannot be cast to this type. Set
// cbSize to sizeof(WNDCLASSEXA) before registering.
typedef struct tagWNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXA;

// The two WORDs and the first DWORD take 8 bytes, the twenty BYTE fields bring that to 28, and the
// three masks end it at 40. Everything falls on its natural alignment without padding, so adding
// or reordering a field would break the layout.
typedef struct tagPIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR;

typedef struct _POINTFLOAT {
    FLOAT x;
    FLOAT y;
} POINTFLOAT;

// What wglUseFontOutlinesA reports of each glyph, in units of the em square.
typedef struct _GLYPHMETRICSFLOAT {
    FLOAT gmfBlackBoxX;
    FLOAT gmfBlackBoxY;
    POINTFLOAT gmfptGlyphOrigin;
    // How far to move before drawing the next glyph. Adding these up gives a string's width:
    // advances of 0.6 and 0.3 make 0.9 em, and half of that is the shift that centres the text.
    FLOAT gmfCellIncX;
    FLOAT gmfCellIncY;
} GLYPHMETRICSFLOAT;
typedef GLYPHMETRICSFLOAT* LPGLYPHMETRICSFLOAT;

// The 148-byte form of the display-mode record (up to dmReserved2).
typedef struct _devicemodeA {
    BYTE dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    // Callers set this to sizeof(DEVMODEA) before passing the record, so that the receiver knows
    // which form it has been given.
    WORD dmSize;
    WORD dmDriverExtra;
    // A mask of DM_ bits telling which members hold a request. Depth, width and height together
    // are 0x00040000 | 0x00080000 | 0x00100000 = 0x001C0000; a member whose bit is clear is not
    // part of the request.
    DWORD dmFields;
    // Both arms are 16 bytes, eight shorts against a POINTL and two DWORDs, so the members after
    // the union keep their offsets whichever arm is used.
    union {
        struct {
            short dmOrientation;
            short dmPaperSize;
            short dmPaperLength;
            short dmPaperWidth;
            short dmScale;
            short dmCopies;
            short dmDefaultSource;
            short dmPrintQuality;
        } dmPrinter;
        struct {
            POINTL dmPosition;
            DWORD dmDisplayOrientation;
            DWORD dmDisplayFixedOutput;
        } dmDisplay;
    } dmUnion;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[32];
    // Ends at byte 104, so the DWORD that follows is aligned without padding. The total of 148
    // bytes depends on this.
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    union {
        DWORD dmDisplayFlags;
        DWORD dmNup;
    } dmUnion2;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
} DEVMODEA;

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
// The wParam holds one of the SIZE_ values, and the lParam packs the new client width in its low
// word and height in its high word. A minimized window can report zero height, so guard any
// aspect-ratio division.
#define WM_SIZE 0x0005
// The low word of wParam is one of the WA_ values and the high word tells whether the window is
// minimized. Compare LOWORD(wParam), not the whole wParam, with WA_INACTIVE.
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// Ends a message loop by making GetMessageA return 0. A PeekMessageA loop gets a nonzero result
// for it like any other message and has to compare the message number itself.
#define WM_QUIT 0x0012
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_GETMINMAXINFO 0x0024
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCACTIVATE 0x0086
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
// The low four bits of wParam are reserved for the system, so mask them before comparing with an
// SC_ value: 0xF063 & 0xFFF0 is 0xF060, SC_CLOSE.
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
// The high word of wParam is the signed wheel movement and the low word holds the MK_ flags.
// Unlike the other mouse messages, its lParam is in screen coordinates.
#define WM_MOUSEWHEEL 0x020A
// Numbers from here up to 0x7FFF are free for a program's own window classes.
#define WM_USER 0x0400

#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170

#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// Mouse-key flags carried in the wParam of mouse messages.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// Class and window styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
// Gives each window of the class a device context of its own, which keeps its settings between
// uses. This suits a GL window that holds its HDC for its whole life.
#define CS_OWNDC 0x0020

// Zero, so it cannot be tested with a bitwise AND; a window is overlapped when neither WS_POPUP
// nor WS_CHILD is set.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// The union of WS_BORDER and WS_DLGFRAME. A nonzero AND does not prove there is a caption, because
// a plain border also gives one; compare the masked result with WS_CAPTION itself.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Works out to 0x00CF0000.
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_APPWINDOW 0x00040000L

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_MAXIMIZE 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// Shares the number 32512 with IDC_ARROW. Which picture is meant depends on whether LoadIconA or
// LoadCursorA receives it.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDC_ARROW MAKEINTRESOURCEA(32512)

// The button sets are numbers in the low four bits, not flags: MB_YESNOCANCEL is 3, which is also
// MB_OKCANCEL | MB_ABORTRETRYIGNORE. Mask with MB_TYPEMASK and compare for equality.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
// Icons are numbers as well, within MB_ICONMASK: 0x30 is the exclamation mark, though it contains
// the bits of both 0x10 and 0x20. For a type of 0x34 the masks yield icon 0x30 and buttons 4,
// MB_YESNO.
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
// Shifted right by 8 after MB_DEFMASK, these give the default button's index from zero, so
// MB_DEFBUTTON2 yields 1.
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
// Button results start at 1, which leaves 0 for a message box that could not be shown.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

#define CDS_UPDATEREGISTRY 0x00000001
// Asks whether a mode would be accepted without switching to it.
#define CDS_TEST 0x00000002
#define CDS_FULLSCREEN 0x00000004
#define CDS_RESET 0x40000000
// Success is zero and the failures are negative, so a result used directly as a condition reads
// the wrong way round. Compare with this name.
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_RESTART 1
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
#define DISP_CHANGE_NOTUPDATED (-3)
#define DISP_CHANGE_BADFLAGS (-4)
#define DISP_CHANGE_BADPARAM (-5)
#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define DM_DISPLAYFLAGS 0x00200000L
#define DM_DISPLAYFREQUENCY 0x00400000L
// The two special mode numbers sit at the top of the DWORD range, 0xFFFFFFFF and 0xFFFFFFFE, clear
// of the indices that count up from 0 when listing modes.
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)

// Window longs. The GWL_ names of pointer-sized values exist only in 32-bit
// builds on Windows; they are declared here on every build for programs of
// that era, and keep the low 32 bits of the value on 64-bit builds.
#define GWL_WNDPROC (-4)
// The predefined indices are negative so that they cannot collide with offsets into the cbWndExtra
// bytes, which start at 0.
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
// The GWLP_ numbers equal their GWL_ counterparts; the width of the value comes from the function
// called. Use GetWindowLongPtrA and SetWindowLongPtrA for pointers, since the LONG versions cannot
// carry 64 bits.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)

// Sounds.
#define SND_SYNC 0x0000
// The call returns while the sound plays. Combined with SND_MEMORY, the caller must keep the
// sound's buffer alive and unchanged until playing ends.
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
// Meant to go with SND_ASYNC; the repetition lasts until a later PlaySoundA call stops it.
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_ALIAS 0x00010000L
#define SND_FILENAME 0x00020000L
// Contains the SND_MEMORY bit, 0x0004. Compare the whole mask, or test for this before SND_MEMORY,
// or a resource request looks like a memory one.
#define SND_RESOURCE 0x00040004L

// Fonts.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define FW_ULTRALIGHT FW_EXTRALIGHT
#define FW_REGULAR FW_NORMAL
#define FW_DEMIBOLD FW_SEMIBOLD
#define FW_ULTRABOLD FW_EXTRABOLD
#define FW_BLACK FW_HEAVY
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
// Pitch occupies the low bits and the FF_ family the high four bits of a single argument: FF_SWISS
// | VARIABLE_PITCH is 0x22.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
#define WGL_FONT_LINES 0
#define WGL_FONT_POLYGONS 1
#define GDI_ERROR 0xFFFFFFFFL
// A pointer with all bits set, distinct from NULL. A check of SelectObject's result for NULL alone
// does not catch it.
#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)
#define TIMERR_NOERROR 0
// timeBeginPeriod and timeEndPeriod return this for a period of 0 and TIMERR_NOERROR for every
// other value.
#define TIMERR_NOCANDO 97

#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_DATA 13
#define ERROR_NO_MORE_FILES 18
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_CANNOT_FIND_WND_CLASS 1407
#define ERROR_CLASS_ALREADY_EXISTS 1410
#define ERROR_CLASS_DOES_NOT_EXIST 1411
#define ERROR_CLASS_HAS_WINDOWS 1412
#define ERROR_INVALID_INDEX 1413
#define ERROR_INVALID_MSGBOX_STYLE 1581
#define ERROR_INVALID_PIXEL_FORMAT 2000
#define ERROR_DEVICE_NOT_AVAILABLE 4319

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000

// Pixel formats.
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
// A value for iPixelType, not a bit for dwFlags; being zero, it is also what a cleared descriptor
// holds.
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0

// Virtual-key codes.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// The Alt key.
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
// The keypad digits are consecutive, so VK_NUMPAD0 + 7 is VK_NUMPAD7. The function keys work the
// same way: VK_F1 + 4 is 0x74, VK_F5.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_102 0xE2

#ifdef __cplusplus
extern "C" {
#endif

// The process entry that the program defines; the layer's main calls it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line, int show_command);

// Windows and classes.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
ATOM WINAPI RegisterClassA(const WNDCLASSA* window_class);
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* window_class);
BOOL WINAPI UnregisterClassA(LPCSTR class_name, HINSTANCE instance);
// Turns a wanted client rectangle into the window rectangle around it, in place. Left and top can
// become negative, so take the size to create as right - left and bottom - top, not as right and
// bottom.
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style);
HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Returns whether the window was visible before the call, so FALSE is not a failure.
BOOL WINAPI ShowWindow(HWND window, int show_command);
BOOL WINAPI UpdateWindow(HWND window);
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text);
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Returns the window procedure's own result, so the message has been handled when the call comes
// back. PostMessageA only queues the message and reports whether that worked.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
HDC WINAPI GetDC(HWND window);
int WINAPI ReleaseDC(HWND window, HDC dc);
LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index);
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG WINAPI GetWindowLongA(HWND window, int index);
LONG WINAPI SetWindowLongA(HWND window, int index, LONG value);
HWND WINAPI WindowFromDC(HDC dc);
HMODULE WINAPI GetModuleHandleA(LPCSTR module_name);
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size);
// Read this straight after the failing call, before another call can replace the value.
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD error);
DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD message_id, DWORD language_id, LPSTR buffer,
                            DWORD size, va_list* arguments);

// The message queue.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filter_min, UINT filter_max, UINT remove);
// Waits until a message is available and returns 0 for WM_QUIT, which ends the usual loop. On
// Windows an error gives -1, which is also true as a condition.
BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filter_min, UINT filter_max);
BOOL WINAPI WaitMessage(void);
// Call this before DispatchMessageA. It leaves the key message unchanged and adds the character
// message as a separate one to be retrieved later.
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Only requests the end: the call returns at once, and the loop stops when it retrieves WM_QUIT,
// whose wParam is the exit code.
void WINAPI PostQuitMessage(int exit_code);

// Activation and focus.
BOOL WINAPI SetForegroundWindow(HWND window);
HWND WINAPI GetForegroundWindow(void);
HWND WINAPI GetActiveWindow(void);
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetFocus(void);

// Message box, cursor, display modes.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Adjusts a display count and returns the new count, not a success flag. The cursor shows while
// the count is 0 or more, so each hide needs a matching show.
int WINAPI ShowCursor(BOOL show);
// A NULL mode with zero flags goes back to the default display mode, the usual step on leaving
// full screen.
LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
BOOL WINAPI EnumDisplaySettingsA(LPCSTR device_name, DWORD mode_number, DEVMODEA* mode);

// Time.
DWORD WINAPI GetTickCount(void);
// Forwards to GetTickCount, so the two can be mixed. Measure intervals by DWORD subtraction, which
// survives the wrap after about 49.7 days: from 4294967290 to 10 is 16 ms. Comparing two readings
// with < does not survive it.
DWORD WINAPI timeGetTime(void);
// Changes no timer setting; it only checks that the period is not 0.
MMRESULT WINAPI timeBeginPeriod(UINT period);
MMRESULT WINAPI timeEndPeriod(UINT period);
// Returns FALSE and sets error 998 for a NULL pointer. Subtract two readings before scaling:
// multiplying a raw nanosecond count by 1000 overflows 64 bits once the count passes about 106
// days.
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// 1500 ms is split into 1 second and 500000000 ns, since nanosleep needs the nanoseconds below
// 10^9. When a signal interrupts the wait, the loop carries on with the remainder, so signals do
// not shorten it.
void WINAPI Sleep(DWORD milliseconds);

// Fonts, and their glyphs as GL display lists.
HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strike_out, DWORD char_set, DWORD out_precision,
                         DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face_name);
// Returns the object that was selected before. Keep it and select it back before deleting the new
// one, since a selected object should not be deleted.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI DeleteObject(HGDIOBJ object);
// Character c gets list list_base + c - first: with first 32 and list_base 1000, 'A' (65) is list
// 1033. Reserve count lists beforehand, and pass list_base - first to glListBase so that text
// bytes can serve as list numbers.
BOOL WINAPI wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD list_base);
BOOL WINAPI wglUseFontOutlinesA(HDC dc, DWORD first, DWORD count, DWORD list_base, FLOAT deviation,
                                FLOAT extrusion, int format, LPGLYPHMETRICSFLOAT metrics);

// Sound.
BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);

// Pixel formats, WGL contexts, buffer swaps.
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Must succeed before wglCreateContext is called on the same device context. On Windows a window's
// pixel format can be set only once, so trying another one means making a new window.
BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* descriptor);
int WINAPI GetPixelFormat(HDC dc);
HGLRC WINAPI wglCreateContext(HDC dc);
// GL calls act on the calling thread's current context, so this comes before the first of them. A
// NULL context releases the current one, which is done before wglDeleteContext.
BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context);
BOOL WINAPI wglDeleteContext(HGLRC context);
HGLRC WINAPI wglGetCurrentContext(void);
HDC WINAPI wglGetCurrentDC(void);
// Needs a current context. Check the result for NULL and cast it to the function's real type
// before calling it.
PROC WINAPI wglGetProcAddress(LPCSTR name);
BOOL WINAPI SwapBuffers(HDC dc);

#ifdef __cplusplus
}
#endif

// The generic names of an ANSI build.
typedef WNDCLASSA WNDCLASS;
typedef WNDCLASSEXA WNDCLASSEX;
typedef DEVMODEA DEVMODE;
// Supplies 0 for the extended style. Being a macro with parameters, it has no address to take,
// unlike CreateWindowExA.
#define CreateWindowA(class_name, window_name, style, x, y, width, height, parent, menu, instance, param) \
    CreateWindowExA(0, class_name, window_name, style, x, y, width, height, parent, menu, instance, param)
#define CreateWindow CreateWindowA
// These names are plain text replacements, so they also rename any method or variable spelled the
// same way. A class with a member called GetMessage must see this header consistently wherever it
// is declared and used.
#define CreateWindowEx CreateWindowExA
#define RegisterClass RegisterClassA
#define RegisterClassEx RegisterClassExA
#define UnregisterClass UnregisterClassA
#define LoadIcon LoadIconA
#define LoadCursor LoadCursorA
#define GetModuleHandle GetModuleHandleA
#define DefWindowProc DefWindowProcA
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define PeekMessage PeekMessageA
#define GetMessage GetMessageA
#define DispatchMessage DispatchMessageA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define MessageBox MessageBoxA
#define ChangeDisplaySettings ChangeDisplaySettingsA
#define EnumDisplaySettings EnumDisplaySettingsA
#define CreateFont CreateFontA
#define wglUseFontBitmaps wglUseFontBitmapsA
#define wglUseFontOutlines wglUseFontOutlinesA
#define PlaySound PlaySoundA
#define SetWindowText SetWindowTextA

#endif
