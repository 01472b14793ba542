// The texture set-up and its failure paths, in a real GL context made by the
// shell: the images absent one at a time, a bad image, which files are opened,
// what the message says, what the shutdown releases, and that the program
// still draws (and ends on Escape) without the missing texture.
// open_regular_file, free and MessageBoxA are wrapped by the linker (-Wl,--wrap).
#include "shell.h"
#include "opengl_pixel_format.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "check.h"
#include "fixture_images.h"
#include "frame.h"
#include "frame_compare.h"
#include "layer_testing.h"
#include "regular_file.h"
#include "stencil_mirror_scene.h"

// Paths in call order; run_scenario compares the whole list with the expected one, so a wrong
// order, a second open or an extra file fails the check.
static std::vector<std::string> opened;
static std::vector<void*> freed;
// True only around scene_shutdown, so that frees made during set-up, drawing or the checks
// themselves stay out of the list.
static bool recording_frees;
static std::vector<std::string> messages;
static std::vector<std::string> captions;

// With --wrap the linker sends calls of open_regular_file to the __wrap_ name and resolves the
// __real_ name to the original function. Both need C linkage, because the linker matches the plain
// symbol names.
extern "C" FILE* __real_open_regular_file(const char* path, int64_t* size, char* reason, size_t reason_size);
extern "C" FILE* __wrap_open_regular_file(const char* path, int64_t* size, char* reason, size_t reason_size)
{
    opened.push_back(path);
    return __real_open_regular_file(path, size, reason, reason_size);
}

extern "C" void __real_free(void* p);
extern "C" void __wrap_free(void* p)
{
    // Freeing NULL does nothing, so it is not counted as a released block. The stored address is
    // only compared later, never followed.
    if (recording_frees && p != NULL)
        freed.push_back(p);
    __real_free(p);
}

// The failure message is recorded instead of shown in a modal box.
static int record_message_box(LPCSTR text, LPCSTR caption, UINT type)
{
    messages.push_back(text != NULL ? text : "");
    captions.push_back(caption != NULL ? caption : "");
    CHECK(type == MB_OK);
    // Answers as if the button had been pressed, so the caller goes on without anyone at the
    // screen.
    return IDOK;
}
extern "C" int __wrap_MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    return record_message_box(text, caption, type);
}

const char window_title[] = "stencil_mirror texture set-up test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(16, 16, 16);

// The three channels differ, so a loader that left the pixels in the blue-first order of a BMP
// would fail the pixel check in run_scenario.
static const Rgb environment_colour = {40, 160, 220};
static const Rgb floor_colour = {200, 120, 60};

// Makes the folder hold exactly the images asked for: both are removed first, so files left by an
// earlier run cannot turn a "missing" case into a found one. An existing folder is fine, as the
// result of mkdir is not looked at. `bad_environment` writes the environment image whatever
// `environment` says, with a header claiming 8 bits.
static void make_folder(const char* folder, bool environment, bool floor, bool bad_environment = false)
{
    mkdir(folder, 0755);
    std::string env_path = std::string(folder) + "/waterenv.bmp";
    std::string floor_path = std::string(folder) + "/chess.bmp";
    remove(env_path.c_str());
    remove(floor_path.c_str());
    if (environment || bad_environment)
        CHECK(write_test_bmp(env_path.c_str(), 16, 16, [](int, int) { return environment_colour; },
                             bad_environment ? 8 : 24));
    if (floor)
        CHECK(write_test_bmp(floor_path.c_str(), 8, 8, [](int, int) { return floor_colour; }));
}

// What scene_init must do with one folder as the working directory. The two `exists` fields speak
// of the texture records after the call, not of the files. `reason_part` is read only when
// `failed_file` is set.
struct Scenario {
    const char* folder;
    bool result;
    std::vector<std::string> opened;
    bool environment_exists;
    bool floor_exists;
    const char* failed_file;  // the file the message must name, or NULL
    const char* reason_part;  // part of the message's reason
};

// Runs one full set-up and shutdown. It needs a current GL context and the parent of the scenario
// folders as working directory, and goes back there at the end so that the next relative name
// works.
static void run_scenario(const Scenario& s)
{
    if (!CHECK_MSG(chdir(s.folder) == 0, "cannot enter %s", s.folder))
        return;
    char folder[1024];
    CHECK(getcwd(folder, sizeof folder) != NULL);
    opened.clear();
    messages.clear();
    captions.clear();

    bool result = scene_init();
    CHECK_MSG(result == s.result, "%s: scene_init gave %d", s.folder, result);
    std::string opened_list, expected_list;
    for (const std::string& name : opened)
        opened_list += name + " ";
    for (const std::string& name : s.opened)
        expected_list += name + " ";
    CHECK_MSG(opened == s.opened, "%s: opened [%s], expected [%s]", s.folder, opened_list.c_str(),
              expected_list.c_str());
    // A failed set-up may still leave a record: in "environment_only" the environment image is
    // loaded before the floor image is found missing, and it stays until the shutdown.
    CHECK_MSG((environment_texture != NULL) == s.environment_exists, "%s: environment record %p", s.folder,
              (void*)environment_texture);
    CHECK_MSG((floor_texture != NULL) == s.floor_exists, "%s: floor record %p", s.folder, (void*)floor_texture);

    if (s.failed_file != NULL) {
        if (CHECK_MSG(messages.size() == 1, "%s: %zu messages", s.folder, messages.size())) {
            const std::string& text = messages[0];
            // The quotes are part of the search, so the bare file name must be quoted by itself; a
            // quoted full path ending in it would not match.
            CHECK_MSG(text.find(std::string("\"") + s.failed_file + "\"") != std::string::npos &&
                          text.find(folder) != std::string::npos && text.find(s.reason_part) != std::string::npos,
                      "%s: message \"%s\"", s.folder, text.c_str());
            CHECK(captions[0] == "stencil_mirror");
        }
    } else {
        // CHECK_MSG evaluates its arguments only after a failure, so messages[0] is read only when
        // there is a message.
        CHECK_MSG(messages.empty(), "%s: unexpected message \"%s\"", s.folder, messages[0].c_str());
    }

    if (environment_texture != NULL) {
        CHECK(environment_texture->width == 16 && environment_texture->height == 16);
        CHECK(environment_texture->texture_name != 0 && environment_texture->pixels != NULL);
        const unsigned char* p = environment_texture->pixels;
        CHECK_MSG(p[0] == environment_colour.r && p[1] == environment_colour.g && p[2] == environment_colour.b,
                  "%s: environment pixel %d %d %d", s.folder, p[0], p[1], p[2]);
    }
    if (s.result) {
        // Both textures built with their images, every level of the mipmap
        // chain down to 1 x 1 there, filtered linearly and repeated.
        for (TextureImage* image : {environment_texture, floor_texture}) {
            CHECK(glIsTexture(image->texture_name));
            // The parameter and level queries below answer for the bound texture.
            glBindTexture(GL_TEXTURE_2D, image->texture_name);
            struct Parameter {
                GLenum name;
                GLint expected;
                const char* text;
            };
            static const Parameter parameters[] = {
                {GL_TEXTURE_MAG_FILTER, GL_LINEAR, "magnification filter"},
                {GL_TEXTURE_MIN_FILTER, GL_LINEAR, "minification filter"},
                {GL_TEXTURE_WRAP_S, GL_REPEAT, "wrap s"},
                {GL_TEXTURE_WRAP_T, GL_REPEAT, "wrap t"},
            };
            for (const Parameter& p : parameters) {
                GLint value = 0;
                glGetTexParameteriv(GL_TEXTURE_2D, p.name, &value);
                CHECK_MSG(value == p.expected, "texture %u: %s 0x%x, expected 0x%x", image->texture_name, p.text,
                          value, p.expected);
            }
            int level = 0;
            // Width 16 gives sides 16, 8, 4, 2, 1 at levels 0 to 4, and width 8 gives levels 0 to
            // 3; halving 1 gives 0 and ends the loop. A level that was never specified reports
            // size 0 and fails.
            for (int side = image->width; side >= 1; side /= 2, ++level) {
                GLint width = 0, height = 0;
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
                CHECK_MSG(width == side && height == side, "texture %u: level %d is %d x %d, expected %d x %d",
                          image->texture_name, level, width, height, side, side);
            }
        }
        CHECK(environment_texture->texture_name != floor_texture->texture_name);
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        CHECK(mode == GL_MODULATE);
        CHECK(glIsEnabled(GL_CULL_FACE) && glIsEnabled(GL_TEXTURE_2D) && !glIsEnabled(GL_DEPTH_TEST));
    }

    // The shutdown frees exactly what exists: each pixel buffer, then its
    // record; both references end up empty.
    std::vector<void*> expected_frees;
    // Collected before the shutdown, which empties both references. The order counts: environment
    // pixels, environment record, floor pixels, floor record, leaving out a texture without a
    // record. So "both" expects four blocks, "environment_only" two and "none" none.
    for (TextureImage* image : {environment_texture, floor_texture}) {
        if (image != NULL) {
            expected_frees.push_back(image->pixels);
            expected_frees.push_back(image);
        }
    }
    freed.clear();
    recording_frees = true;
    scene_shutdown();
    recording_frees = false;
    CHECK_MSG(freed == expected_frees, "%s: shutdown freed %zu blocks, expected %zu", s.folder, freed.size(),
              expected_frees.size());
    CHECK(environment_texture == NULL && floor_texture == NULL);
    CHECK(chdir("..") == 0);
}

// Addresses kept for test_shutdown, which can no longer read them from the record once it is
// freed.
static void* env_at_init;
static void* env_pixels_at_init;

static void test_init()
{
    GLint stencil_bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil_bits);
    CHECK_MSG(stencil_bits >= 1, "no stencil buffer (%d bits)", stencil_bits);

    run_scenario({"both", true, {"waterenv.bmp", "chess.bmp"}, true, true, NULL, ""});
    // A missing image is looked for, not opened.
    run_scenario({"none", false, {}, false, false, "waterenv.bmp", "missing"});
    // The floor image is there but must not be opened: the set-up stops at the missing environment
    // image.
    run_scenario({"floor_only", false, {}, false, false, "waterenv.bmp", "missing"});
    run_scenario({"environment_only", false, {"waterenv.bmp"}, true, false, "chess.bmp", "missing"});
    // This file exists, so it is opened and then refused; no record may remain, and the good floor
    // image is not reached.
    run_scenario({"bad_environment", false, {"waterenv.bmp"}, false, false, "waterenv.bmp",
                  "not an uncompressed 24-bit BMP"});

    // Left without the floor image for the frames that follow.
    CHECK(chdir("environment_only") == 0);
    // Drops the previous scenario's message, so that the count of one belongs to this call alone.
    // No shutdown follows here: the environment texture must live through the frames until
    // test_shutdown.
    messages.clear();
    CHECK(!scene_init());
    CHECK(messages.size() == 1 && environment_texture != NULL && floor_texture == NULL);
    env_at_init = environment_texture;
    env_pixels_at_init = environment_texture != NULL ? environment_texture->pixels : NULL;
}

static int frames;

// The floor image is missing: the floor is drawn in plain white at 40 %, the
// torus (whose texture has no image) in plain white.
static void probe_frame(HDC)
{
    // Counts every frame but examines only the third. It runs before the swap, while the finished
    // picture is still in the back buffer.
    if (++frames != 3)
        return;
    Frame frame = read_back_buffer();
    keep_frame(frame, "texture_setup_without_floor_image_frame3");
    GLdouble model[16], projection[16];
    GLint viewport[4];
    // Taken as the scene left them after drawing, so the points below land where the scene's own
    // camera puts them.
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x, y, z;
    gluProject(-4.5, 0.0, 4.5, model, projection, viewport, &x, &y, &z);
    // gluProject measures y from the bottom of the window while frame rows count from the top: in
    // a picture 600 high, y = 100 is row 499.
    Rgb floor = frame.at((int)x, frame.height - 1 - (int)y);
    // White at 40 % over black is 0.4 * 255 = 102. The margin leaves room for coarse colour: with
    // 5 bits a channel, 102 becomes step 12 of 31, about 99.
    CHECK_MSG(near_colour(floor, Rgb{102, 102, 102}, 4), "floor without its image: %d %d %d", floor.r, floor.g,
              floor.b);
    gluProject(0.0, 6.0, 0.0, model, projection, viewport, &x, &y, &z);
    Rgb torus = frame.at((int)x, frame.height - 1 - (int)y);
    CHECK_MSG(near_colour(torus, Rgb{255, 255, 255}, 4), "torus without its image: %d %d %d", torus.r, torus.g,
              torus.b);
    Rgb corner = frame.at(2, 2);
    CHECK_MSG(near_colour(corner, Rgb{0, 0, 0}, 0), "background: %d %d %d", corner.r, corner.g, corner.b);
    // check_failed counts for the whole program, so a failure in an earlier scenario also saves
    // this picture.
    if (check_failed > 0)
        save_frame(frame, "texture_setup_frame.ppm");
}

static void test_poll()
{
    // Escape is held back until probe_frame has seen its third frame, then ends the shell's loop.
    if (frames >= 3)
        key_state[VK_ESCAPE] = 1;
}

static void test_shutdown()
{
    freed.clear();
    recording_frees = true;
    scene_shutdown();
    recording_frees = false;
    // Only the environment texture was loaded, hence two blocks, the pixels before the record. The
    // size is tested first, so the elements are read only if they exist.
    CHECK_MSG(freed.size() == 2 && freed[0] == env_pixels_at_init && freed[1] == env_at_init,
              "the shell's shutdown freed %zu blocks", freed.size());
}

// The test's own init and shutdown take the scene's places and call scene_init and scene_shutdown
// themselves; drawing and mouse moves go straight to the scene.
const SceneHooks scene_hooks = {test_init, test_poll, scene_render, scene_mouse_move, test_shutdown, NULL};

int main()
{
    // The folders must exist before shell_main, because test_init enters them by relative name.
    make_folder("both", true, true);
    make_folder("none", false, false);
    make_folder("floor_only", false, true);
    make_folder("environment_only", true, false);
    make_folder("bad_environment", false, true, true);

    layer_set_before_swap(probe_frame);
    shell_main(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOW);
    // Without this, a shell that ended early would pass with the checks in probe_frame never run.
    CHECK_MSG(frames >= 3, "%d frames drawn", frames);
    return check_finish();
}
