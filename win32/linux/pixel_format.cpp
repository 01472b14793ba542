// Pixel formats: the GLX visuals of the X screen, numbered from 1 as Windows
// numbers its formats. ChoosePixelFormat gives the closest one that exists
// and never fails only because an exact size is missing. SetPixelFormat makes
// the window's X window with that visual, so that the context created for
// it has exactly that format.
#include "layer.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

// X11's headers define macros such as Bool, None and Status: keep them last.
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <xcb/glx.h>

struct LayerPixelFormat {
    XVisualInfo visual;
    bool double_buffer;
    int buffer_bits;
    int red, green, blue, alpha;
    int red_shift, green_shift, blue_shift;
    int depth, stencil, aux;
    int accum_red, accum_green, accum_blue, accum_alpha;
    int samples;
};

static std::vector<LayerPixelFormat> formats;
static bool formats_listed;

static int mask_shift(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The frame-buffer configurations of a screen as the X server describes
// them, fetched in one request: each is its list of (attribute, value)
// pairs. Asking the server directly costs no start of the GL driver and none
// of the GL library's per-attribute lookups, which go through every
// configuration for each attribute asked.
struct ServerConfig {
    unsigned long visual_id;
    const uint32_t* pairs;
};

static int config_value(const ServerConfig& config, int pair_count, uint32_t attribute)
{
    for (int i = 0; i < pair_count; ++i)
        if (config.pairs[2 * i] == attribute)
            return (int)config.pairs[2 * i + 1];
    return 0;
}

static bool by_visual_id(const ServerConfig& a, const ServerConfig& b)
{
    return a.visual_id < b.visual_id;
}

// Lists the RGBA, main-plane, non-stereo GL visuals of the screen, in
// the server's order of visuals, with the GL attributes of the frame-buffer
// configuration behind each. Done once; the list lasts for the process.
static void list_formats()
{
    if (formats_listed)
        return;
    formats_listed = true;
    if (!layer.video_ready)
        return;
    Display* display = layer.display;
    int screen = layer.screen;
    xcb_connection_t* connection = XGetXCBConnection(display);
    xcb_glx_get_fb_configs_reply_t* reply =
        xcb_glx_get_fb_configs_reply(connection, xcb_glx_get_fb_configs(connection, (uint32_t)screen), NULL);
    if (reply == NULL)
        return; // no GLX on this display
    int pair_count = (int)reply->num_properties;
    const uint32_t* pairs = xcb_glx_get_fb_configs_property_list(reply);
    std::vector<ServerConfig> configs;
    for (uint32_t i = 0; i < reply->num_FB_configs; ++i) {
        ServerConfig config = {0, pairs + 2 * (size_t)pair_count * i};
        config.visual_id = (unsigned long)config_value(config, pair_count, GLX_VISUAL_ID);
        if (config.visual_id != 0)
            configs.push_back(config);
    }
    std::stable_sort(configs.begin(), configs.end(), by_visual_id);
    XVisualInfo wanted;
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
    for (int i = 0; i < count; ++i) {
        XVisualInfo* visual = &visuals[i];
        if (visual->c_class != TrueColor && visual->c_class != DirectColor)
            continue;
        ServerConfig key = {visual->visualid, NULL};
        auto found = std::lower_bound(configs.begin(), configs.end(), key, by_visual_id);
        if (found == configs.end() || found->visual_id != visual->visualid)
            continue; // no GL on this visual
        auto get = [&](int attribute) { return config_value(*found, pair_count, (uint32_t)attribute); };
        if (!(get(GLX_RENDER_TYPE) & GLX_RGBA_BIT) || !(get(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) ||
            get(GLX_LEVEL) != 0 || get(GLX_STEREO) != 0)
            continue;
        LayerPixelFormat format;
        format.visual = *visual;
        format.double_buffer = get(GLX_DOUBLEBUFFER) == 1;
        format.buffer_bits = get(GLX_BUFFER_SIZE);
        format.red = get(GLX_RED_SIZE);
        format.green = get(GLX_GREEN_SIZE);
        format.blue = get(GLX_BLUE_SIZE);
        format.alpha = get(GLX_ALPHA_SIZE);
        format.red_shift = mask_shift(visual->red_mask);
        format.green_shift = mask_shift(visual->green_mask);
        format.blue_shift = mask_shift(visual->blue_mask);
        format.depth = get(GLX_DEPTH_SIZE);
        format.stencil = get(GLX_STENCIL_SIZE);
        format.aux = get(GLX_AUX_BUFFERS);
        format.accum_red = get(GLX_ACCUM_RED_SIZE);
        format.accum_green = get(GLX_ACCUM_GREEN_SIZE);
        format.accum_blue = get(GLX_ACCUM_BLUE_SIZE);
        format.accum_alpha = get(GLX_ACCUM_ALPHA_SIZE);
        format.samples = get(GLX_SAMPLES);
        formats.push_back(format);
    }
    if (visuals != NULL)
        XFree(visuals);
    free(reply);
}

// How far a format is from the request; lower is closer. A buffer that was
// asked for and is missing outweighs everything else; then double buffering,
// multisampling (never asked for here), colour, depth, stencil, accumulation
// and auxiliary buffers, in that order of weight.
static long distance(const LayerPixelFormat& format, const PIXELFORMATDESCRIPTOR& wanted)
{
    long score = 0;
    if ((wanted.cDepthBits > 0 && format.depth == 0) || (wanted.cStencilBits > 0 && format.stencil == 0))
        score += 100000000;
    if (((wanted.dwFlags & PFD_DOUBLEBUFFER) != 0) != format.double_buffer)
        score += 10000000;
    score += 1000000L * format.samples;
    int colour = format.red + format.green + format.blue + format.alpha;
    int wanted_colour = wanted.cColorBits != 0 ? wanted.cColorBits : 24;
    score += 10000L * labs(colour - wanted_colour);
    score += 1000L * labs(format.depth - wanted.cDepthBits);
    score += 100L * labs(format.stencil - wanted.cStencilBits);
    int accum = format.accum_red + format.accum_green + format.accum_blue + format.accum_alpha;
    score += 10L * labs(accum - wanted.cAccumBits);
    score += labs(format.aux - wanted.cAuxBuffers);
    return score;
}

// Why an X display has no GL visuals: no GLX on its server, or none that the
// GL library can use.
// Asked on a connection of its own: a GLX request that a server without GLX
// cannot take has closed the layer's.
static void report_no_formats()
{
    const char* name = getenv("DISPLAY");
    Display* display = XOpenDisplay(NULL);
    int opcode = 0, event = 0, error = 0;
    bool glx = display != NULL && XQueryExtension(display, "GLX", &opcode, &event, &error);
    if (display != NULL)
        XCloseDisplay(display);
    layer_set_error(ERROR_INVALID_PIXEL_FORMAT, "the X display '%s' offers no OpenGL visuals: %s", name ? name : "",
                    glx ? "the GL library cannot use its GLX extension; check that Mesa's GL library (libgl1, "
                          "libglx-mesa0) is installed"
                        : "its X server lacks the GLX extension; run the program on an X server that has it (Xorg "
                          "and Xvfb have it unless started with -extension GLX)");
}

int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (layer_dc_from_handle(dc) == NULL || descriptor == NULL)
        return 0;
    list_formats();
    if (formats.empty()) {
        report_no_formats();
        return 0;
    }
    int best = 0;
    long best_distance = 0;
    for (size_t i = 0; i < formats.size(); ++i) {
        long d = distance(formats[i], *descriptor);
        if (best == 0 || d < best_distance) {
            best = (int)i + 1;
            best_distance = d;
        }
    }
    return best;
}

int WINAPI DescribePixelFormat(HDC dc, int format_index, UINT bytes, PIXELFORMATDESCRIPTOR* descriptor)
{
    if (layer_dc_from_handle(dc) == NULL)
        return 0;
    list_formats();
    int count = (int)formats.size();
    if (descriptor == NULL)
        return count;
    if (format_index < 1 || format_index > count || bytes < sizeof(PIXELFORMATDESCRIPTOR))
        return 0;
    const LayerPixelFormat& format = formats[format_index - 1];
    PIXELFORMATDESCRIPTOR d = {};
    d.nSize = sizeof d;
    d.nVersion = 1;
    d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (format.double_buffer ? PFD_DOUBLEBUFFER : 0);
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = (BYTE)(format.red + format.green + format.blue + format.alpha);
    d.cRedBits = (BYTE)format.red;
    d.cRedShift = (BYTE)format.red_shift;
    d.cGreenBits = (BYTE)format.green;
    d.cGreenShift = (BYTE)format.green_shift;
    d.cBlueBits = (BYTE)format.blue;
    d.cBlueShift = (BYTE)format.blue_shift;
    d.cAlphaBits = (BYTE)format.alpha;
    d.cAccumRedBits = (BYTE)format.accum_red;
    d.cAccumGreenBits = (BYTE)format.accum_green;
    d.cAccumBlueBits = (BYTE)format.accum_blue;
    d.cAccumAlphaBits = (BYTE)format.accum_alpha;
    d.cAccumBits = (BYTE)(format.accum_red + format.accum_green + format.accum_blue + format.accum_alpha);
    d.cDepthBits = (BYTE)format.depth;
    d.cStencilBits = (BYTE)format.stencil;
    d.cAuxBuffers = (BYTE)format.aux;
    d.iLayerType = PFD_MAIN_PLANE;
    *descriptor = d;
    return count;
}

int WINAPI GetPixelFormat(HDC dc)
{
    LayerDc* layer_dc = layer_dc_from_handle(dc);
    return layer_dc ? layer_dc->pixel_format : 0;
}

XVisualInfo* layer_format_visual(int format_index)
{
    if (format_index < 1 || format_index > (int)formats.size())
        return NULL;
    return &formats[format_index - 1].visual;
}

BOOL WINAPI SetPixelFormat(HDC dc, int format_index, const PIXELFORMATDESCRIPTOR*)
{
    LayerDc* layer_dc = layer_dc_from_handle(dc);
    if (layer_dc == NULL)
        return FALSE;
    list_formats();
    // A window's pixel format can be set only once.
    XVisualInfo* visual = layer_format_visual(format_index);
    if (layer_dc->pixel_format != 0 || visual == NULL || layer_dc->window->xid != 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    if (!layer_create_x_window(layer_dc->window, visual))
        return FALSE;
    layer_dc->pixel_format = format_index;
    return TRUE;
}
