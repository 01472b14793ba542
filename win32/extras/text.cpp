// GDI fonts for GL: CreateFontA finds a font with fontconfig by face name,
// weight, slant, pitch and family; FreeType renders and decomposes its
// glyphs; wglUseFontBitmapsA compiles one glBitmap per character into
// display lists, and wglUseFontOutlinesA one set of polygons (GLU's
// tessellator) or lines per character, in units of the em square, extruded
// towards -z.
//
// Characters are the bytes of Windows' ANSI code page (1252), or the symbol
// font's codes with SYMBOL_CHARSET. A DC without a font selected uses a bold
// sans-serif font of 16 pixels, as Windows' System font.
//
// Differences from Windows: escapement and orientation are ignored, and so
// are underline and strike-out; the glyph shapes are those of the fonts
// fontconfig finds, so metrics differ from Windows' fonts of the same name.
#include "layer.h"

#include <math.h>
#include <string.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

struct LayerFont {
    FT_Face face;
    bool symbol; // SYMBOL_CHARSET: codes are looked up in the symbol map
};

struct SelectedFont {
    HDC dc;
    LayerFont* font;
};

static FT_Library library;
// Fonts last until deleted or until the process ends, as GDI objects do:
// these lists are never destroyed.
static std::vector<LayerFont*>& fonts = *new std::vector<LayerFont*>;
static std::vector<SelectedFont>& selected = *new std::vector<SelectedFont>;
static LayerFont* system_font;

static LayerFont* font_from_handle(HGDIOBJ object)
{
    for (LayerFont* font : fonts)
        if ((HGDIOBJ)font == object)
            return font;
    return NULL;
}

static const char* generic_family(DWORD pitch_and_family)
{
    switch (pitch_and_family & 0xF0) {
    case FF_ROMAN:
        return "serif";
    case FF_MODERN:
        return "monospace";
    case FF_SCRIPT:
        return "cursive";
    case FF_DECORATIVE:
        return "fantasy";
    }
    return (pitch_and_family & 3) == FIXED_PITCH ? "monospace" : "sans-serif";
}

// The file and face index of the closest font fontconfig knows.
static bool find_font_file(const char* face_name, int weight, bool italic, DWORD pitch_and_family,
                           char* path, size_t path_size, int* index)
{
    if (!FcInit())
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (face_name != NULL && face_name[0] != '\0')
        FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)face_name);
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)generic_family(pitch_and_family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight == FW_DONTCARE ? FW_NORMAL : weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if ((pitch_and_family & 3) == FIXED_PITCH)
        FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(NULL, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(NULL, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    FcChar8* file = NULL;
    if (match != NULL && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        snprintf(path, path_size, "%s", (const char*)file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
            *index = 0;
        found = true;
    }
    if (match != NULL)
        FcPatternDestroy(match);
    return found;
}

// Sizes the face: a negative height is the em height, a positive one the
// cell height (ascent and descent), 0 the default; a width, the average
// character width.
static void size_face(FT_Face face, int height, int width)
{
    const TT_OS2* os2 = (const TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    double units = face->units_per_EM;
    double cell_units = face->ascender - face->descender;
    if (os2 != NULL && os2->usWinAscent + os2->usWinDescent > 0)
        cell_units = os2->usWinAscent + os2->usWinDescent;
    if (height == 0)
        height = 16;
    double em = height < 0 ? -height : height * units / cell_units;
    double em_x = em;
    if (width > 0 && os2 != NULL && os2->xAvgCharWidth > 0)
        em_x = width * units / os2->xAvgCharWidth;
    FT_Set_Pixel_Sizes(face, (FT_UInt)lround(em_x), (FT_UInt)std::max(lround(em), 1L));
}

static LayerFont* make_font(int height, int width, int weight, bool italic, DWORD char_set, DWORD pitch_and_family,
                            const char* face_name)
{
    if (library == NULL && FT_Init_FreeType(&library) != 0)
        return NULL;
    char path[4096];
    int index = 0;
    if (!find_font_file(face_name, weight, italic, pitch_and_family, path, sizeof path, &index))
        return NULL;
    FT_Face face;
    if (FT_New_Face(library, path, index, &face) != 0)
        return NULL;
    LayerFont* font = new LayerFont{face, false};
    if (char_set == SYMBOL_CHARSET && FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0)
        font->symbol = true;
    else
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    size_face(face, height, width);
    fonts.push_back(font);
    return font;
}

HFONT WINAPI CreateFontA(int height, int width, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD char_set,
                         DWORD, DWORD, DWORD, DWORD pitch_and_family, LPCSTR face_name)
{
    if (weight < 0 || weight > 1000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    LayerFont* font = make_font(height, width, weight, italic != 0, char_set, pitch_and_family, face_name);
    if (font == NULL)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return (HFONT)font;
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    if (layer_dc_from_handle(dc) == NULL) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    LayerFont* font = font_from_handle(object);
    if (font == NULL) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    if (system_font == NULL)
        system_font = make_font(16, 0, FW_BOLD, false, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, NULL);
    for (SelectedFont& entry : selected)
        if (entry.dc == dc) {
            LayerFont* previous = entry.font;
            entry.font = font;
            return (HGDIOBJ)previous;
        }
    selected.push_back(SelectedFont{dc, font});
    return (HGDIOBJ)system_font;
}

// A font still selected into a DC is deleted once it is no longer selected;
// the call succeeds either way, as on Windows.
BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    LayerFont* font = font_from_handle(object);
    if (font == NULL || font == system_font)
        return FALSE;
    for (const SelectedFont& entry : selected)
        if (entry.font == font)
            return TRUE;
    FT_Done_Face(font->face);
    fonts.erase(std::find(fonts.begin(), fonts.end(), font));
    delete font;
    return TRUE;
}

// The font selected into `dc`, the System font when none is.
static LayerFont* font_of(HDC dc)
{
    for (const SelectedFont& entry : selected)
        if (entry.dc == dc && layer_dc_from_handle(dc) != NULL)
            return entry.font;
    if (system_font == NULL)
        system_font = make_font(16, 0, FW_BOLD, false, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, NULL);
    return system_font;
}

// The Unicode code point of a byte of code page 1252.
static FT_ULong ansi_to_unicode(DWORD code)
{
    static const unsigned short high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    return code >= 0x80 && code < 0xA0 ? high[code - 0x80] : code;
}

static FT_UInt glyph_index(LayerFont* font, DWORD code)
{
    if (font->symbol) {
        // Symbol fonts map their codes at U+F000 and up.
        FT_UInt index = FT_Get_Char_Index(font->face, 0xF000 + (code & 0xFF));
        return index != 0 ? index : FT_Get_Char_Index(font->face, code);
    }
    return FT_Get_Char_Index(font->face, ansi_to_unicode(code));
}

// The checks common to both calls: a DC, a current context and the range.
static LayerFont* font_for_lists(HDC dc, DWORD first, DWORD count)
{
    if (layer_dc_from_handle(dc) == NULL) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    if (layer.current_context == NULL || first + count < first) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    LayerFont* font = font_of(dc);
    if (font == NULL)
        SetLastError(ERROR_INVALID_HANDLE);
    return font;
}

BOOL WINAPI wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD list_base)
{
    LayerFont* font = font_for_lists(dc, first, count);
    if (font == NULL)
        return FALSE;
    // The rows go to GL 4-byte aligned, bottom row first.
    GLint alignment, row_length, skip_rows, skip_pixels, lsb_first, swap_bytes;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &row_length);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skip_rows);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skip_pixels);
    glGetIntegerv(GL_UNPACK_LSB_FIRST, &lsb_first);
    glGetIntegerv(GL_UNPACK_SWAP_BYTES, &swap_bytes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    std::vector<GLubyte> bits;
    for (DWORD i = 0; i < count; ++i) {
        FT_Face face = font->face;
        bool loaded = FT_Load_Glyph(face, glyph_index(font, first + i), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0 &&
                      face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        int width = loaded ? (int)bitmap.width : 0, rows = loaded ? (int)bitmap.rows : 0;
        int stride = ((width + 31) / 32) * 4;
        bits.assign((size_t)stride * rows + 4, 0);
        for (int y = 0; y < rows; ++y)
            memcpy(&bits[(size_t)(rows - 1 - y) * stride], bitmap.buffer + (ptrdiff_t)y * bitmap.pitch,
                   (size_t)((width + 7) / 8));
        GLfloat advance = loaded ? (GLfloat)((face->glyph->advance.x + 32) >> 6) : 0.0f;
        glNewList(list_base + i, GL_COMPILE);
        glBitmap(width, rows, loaded ? (GLfloat)-face->glyph->bitmap_left : 0.0f,
                 loaded ? (GLfloat)(rows - face->glyph->bitmap_top) : 0.0f, advance, 0.0f, bits.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skip_rows);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skip_pixels);
    glPixelStorei(GL_UNPACK_LSB_FIRST, lsb_first);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, swap_bytes);
    return TRUE;
}

// --- outlines -----------------------------------------------------------

typedef std::vector<GLdouble> Contour; // x, y pairs, in em units, closed implicitly

struct OutlineWalk {
    std::vector<Contour> contours;
    double scale;     // font units to em units
    double deviation; // in em units
    double x, y;      // the pen, in em units
};

static void add_point(OutlineWalk* walk, double x, double y)
{
    Contour& contour = walk->contours.back();
    size_t n = contour.size();
    if (n >= 2 && contour[n - 2] == x && contour[n - 1] == y)
        return;
    contour.push_back(x);
    contour.push_back(y);
    walk->x = x;
    walk->y = y;
}

// Enough straight pieces that none strays further than the deviation from
// the curve (a quadratic's error falls with the square of the pieces).
static int pieces_for(OutlineWalk* walk, double span)
{
    int pieces = (int)ceil(sqrt(span / (8.0 * walk->deviation)));
    return std::clamp(pieces, 1, 64);
}

static int move_to(const FT_Vector* to, void* user)
{
    OutlineWalk* walk = (OutlineWalk*)user;
    walk->contours.emplace_back();
    add_point(walk, to->x * walk->scale, to->y * walk->scale);
    return 0;
}

static int line_to(const FT_Vector* to, void* user)
{
    OutlineWalk* walk = (OutlineWalk*)user;
    add_point(walk, to->x * walk->scale, to->y * walk->scale);
    return 0;
}

static int conic_to(const FT_Vector* control, const FT_Vector* to, void* user)
{
    OutlineWalk* walk = (OutlineWalk*)user;
    double x0 = walk->x, y0 = walk->y;
    double x1 = control->x * walk->scale, y1 = control->y * walk->scale;
    double x2 = to->x * walk->scale, y2 = to->y * walk->scale;
    int pieces = pieces_for(walk, fabs(x0 - 2 * x1 + x2) + fabs(y0 - 2 * y1 + y2));
    for (int i = 1; i <= pieces; ++i) {
        double t = (double)i / pieces, u = 1 - t;
        add_point(walk, u * u * x0 + 2 * u * t * x1 + t * t * x2, u * u * y0 + 2 * u * t * y1 + t * t * y2);
    }
    return 0;
}

static int cubic_to(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    OutlineWalk* walk = (OutlineWalk*)user;
    double x0 = walk->x, y0 = walk->y;
    double x1 = control1->x * walk->scale, y1 = control1->y * walk->scale;
    double x2 = control2->x * walk->scale, y2 = control2->y * walk->scale;
    double x3 = to->x * walk->scale, y3 = to->y * walk->scale;
    double span = fabs(x0 - 2 * x1 + x2) + fabs(y0 - 2 * y1 + y2) + fabs(x1 - 2 * x2 + x3) + fabs(y1 - 2 * y2 + y3);
    int pieces = pieces_for(walk, 1.5 * span);
    for (int i = 1; i <= pieces; ++i) {
        double t = (double)i / pieces, u = 1 - t;
        add_point(walk, u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                  u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3);
    }
    return 0;
}

// Vertices that the tessellator makes where contours cross, kept until the
// list is compiled.
static std::deque<std::array<GLdouble, 3>> made_vertices;

static void CALLBACK combine(GLdouble coords[3], void*[4], GLfloat[4], void** out)
{
    made_vertices.push_back({coords[0], coords[1], coords[2]});
    *out = made_vertices.back().data();
}

static void CALLBACK tess_begin(GLenum type)
{
    glBegin(type);
}

static void CALLBACK tess_vertex(void* vertex)
{
    glVertex3dv((const GLdouble*)vertex);
}

static void CALLBACK tess_end()
{
    glEnd();
}

#define as_glu_callback(function) ((_GLUfuncptr)(void (*)(void))(function))

// One face of the glyph at depth z, facing +z (front) or -z (back).
static void fill_face(GLUtesselator* tess, const std::vector<Contour>& contours, double z, bool front)
{
    std::vector<std::vector<GLdouble>> points(contours.size());
    glNormal3d(0, 0, front ? 1 : -1);
    gluTessNormal(tess, 0, 0, front ? 1 : -1);
    gluTessBeginPolygon(tess, NULL);
    for (size_t c = 0; c < contours.size(); ++c) {
        const Contour& contour = contours[c];
        size_t n = contour.size() / 2;
        points[c].resize(n * 3);
        gluTessBeginContour(tess);
        for (size_t i = 0; i < n; ++i) {
            GLdouble* point = &points[c][i * 3];
            point[0] = contour[i * 2];
            point[1] = contour[i * 2 + 1];
            point[2] = z;
            gluTessVertex(tess, point, point);
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

// The walls between the front face at 0 and the back face at -depth; the
// filled side of each edge is on the right (TrueType) or on the left.
static void extrude(const std::vector<Contour>& contours, double depth, bool fill_right)
{
    glBegin(GL_QUADS);
    for (const Contour& contour : contours) {
        size_t n = contour.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            double x0 = contour[i * 2], y0 = contour[i * 2 + 1];
            double x1 = contour[j * 2], y1 = contour[j * 2 + 1];
            if (!fill_right) {
                std::swap(x0, x1);
                std::swap(y0, y1);
            }
            double dx = x1 - x0, dy = y1 - y0, length = sqrt(dx * dx + dy * dy);
            if (length == 0)
                continue;
            glNormal3d(-dy / length, dx / length, 0);
            glVertex3d(x0, y0, 0);
            glVertex3d(x1, y1, 0);
            glVertex3d(x1, y1, -depth);
            glVertex3d(x0, y0, -depth);
        }
    }
    glEnd();
}

static void outline_lines(const std::vector<Contour>& contours, double z)
{
    for (const Contour& contour : contours) {
        glBegin(GL_LINE_LOOP);
        for (size_t i = 0; i + 1 < contour.size(); i += 2)
            glVertex3d(contour[i], contour[i + 1], z);
        glEnd();
    }
}

BOOL WINAPI wglUseFontOutlinesA(HDC dc, DWORD first, DWORD count, DWORD list_base, FLOAT deviation,
                                FLOAT extrusion, int format, LPGLYPHMETRICSFLOAT metrics)
{
    if (format != WGL_FONT_LINES && format != WGL_FONT_POLYGONS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LayerFont* font = font_for_lists(dc, first, count);
    if (font == NULL)
        return FALSE;
    FT_Face face = font->face;
    GLUtesselator* tess = gluNewTess();
    if (tess == NULL) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessCallback(tess, GLU_TESS_BEGIN, as_glu_callback(tess_begin));
    gluTessCallback(tess, GLU_TESS_VERTEX, as_glu_callback(tess_vertex));
    gluTessCallback(tess, GLU_TESS_END, as_glu_callback(tess_end));
    gluTessCallback(tess, GLU_TESS_COMBINE, as_glu_callback(combine));
    FT_Outline_Funcs walker = {move_to, line_to, conic_to, cubic_to, 0, 0};
    for (DWORD i = 0; i < count; ++i) {
        OutlineWalk walk;
        walk.scale = 1.0 / face->units_per_EM;
        walk.deviation = deviation > 0 ? deviation : 0.002;
        walk.x = walk.y = 0;
        bool loaded = FT_Load_Glyph(face, glyph_index(font, first + i), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
                      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
        double advance = 0;
        FT_BBox box = {0, 0, 0, 0};
        bool fill_right = true;
        if (loaded) {
            FT_Outline_Decompose(&face->glyph->outline, &walker, &walk);
            FT_Outline_Get_CBox(&face->glyph->outline, &box);
            fill_right = FT_Outline_Get_Orientation(&face->glyph->outline) != FT_ORIENTATION_POSTSCRIPT;
            advance = face->glyph->advance.x * walk.scale;
        }
        for (size_t c = 0; c < walk.contours.size();) {
            if (walk.contours[c].size() < 6)
                walk.contours.erase(walk.contours.begin() + (ptrdiff_t)c);
            else
                ++c;
        }
        glNewList(list_base + i, GL_COMPILE);
        if (format == WGL_FONT_POLYGONS) {
            fill_face(tess, walk.contours, 0, true);
            if (extrusion != 0) {
                fill_face(tess, walk.contours, -extrusion, false);
                extrude(walk.contours, extrusion, fill_right);
            }
        } else {
            outline_lines(walk.contours, 0);
            if (extrusion != 0)
                outline_lines(walk.contours, -extrusion);
        }
        glTranslated(advance, 0, 0);
        glEndList();
        made_vertices.clear();
        if (metrics != NULL) {
            GLYPHMETRICSFLOAT& m = metrics[i];
            m.gmfBlackBoxX = (FLOAT)((box.xMax - box.xMin) * walk.scale);
            m.gmfBlackBoxY = (FLOAT)((box.yMax - box.yMin) * walk.scale);
            m.gmfptGlyphOrigin.x = (FLOAT)(box.xMin * walk.scale);
            m.gmfptGlyphOrigin.y = (FLOAT)(box.yMax * walk.scale);
            m.gmfCellIncX = (FLOAT)advance;
            m.gmfCellIncY = 0;
        }
    }
    gluDeleteTess(tess);
    return TRUE;
}
