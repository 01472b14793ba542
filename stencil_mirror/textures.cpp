// Loading the two images into texture records, the scene's one-time GL set-up
// and the release of the records at exit. The images are looked for in several
// folders (image_folders.h); a missing or unreadable one is reported on stderr
// and in a message box; the set-up stops there, and the program goes on with
// neither texture.
#include "stencil_mirror_scene.h"

#include "image_folders.h"
#include "shell.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

TextureImage* environment_texture = NULL;
TextureImage* floor_texture = NULL;

TextureImage* load_texture_image(const char* file_name)
{
    TextureImage* image = (TextureImage*)calloc(1, sizeof(TextureImage));
    if (image == NULL) {
        snprintf(bitmap_error, sizeof bitmap_error, "there is not enough memory");
        return NULL;
    }
    BitmapInfoHeader info_header;
    image->pixels = load_bitmap(file_name, &info_header);
    if (image->pixels == NULL) {
        free(image);
        return NULL;
    }
    image->width = info_header.biWidth;
    image->height = info_header.biHeight;
    glGenTextures(1, &image->texture_name);
    return image;
}

// A missing image's message names every folder looked in, a bad one's the
// folder it was found in, so that a user can see where it is expected. Folder
// names of any length are given whole.
static void report_load_failure(const char* file_name, const std::string& folder, const std::string& searched)
{
    const char* going_on = "The program goes on without either image (the set-up stops at the first one that "
                           "fails): the torus and the floor are drawn plain.";
    std::string text;
    if (folder.empty())
        text = std::string("The image \"") + file_name + "\" is missing: none of these folders holds it:\n" + searched;
    else
        text = std::string("The image \"") + file_name + "\" could not be loaded from the folder \"" + folder +
               "\": " + bitmap_error + ".\n";
    text += going_on;
    fprintf(stderr, "stencil_mirror: %s\n", text.c_str());
    fflush(stderr);
    // Owned by the program's window, which is shown by now: the box stays
    // above it.
    MessageBoxA(window_dc != NULL ? WindowFromDC(window_dc) : NULL, text.c_str(), "stencil_mirror", MB_OK);
}

// Loads the image from the first folder that holds it (image_folders.h).
static TextureImage* load_found_image(const char* file_name)
{
    std::string path, folder, searched;
    TextureImage* image = NULL;
    if (find_image(file_name, path, folder, searched))
        image = load_texture_image(path.c_str());
    if (image == NULL)
        report_load_failure(file_name, folder, searched);
    return image;
}

static void build_texture(const TextureImage* image, bool modulate)
{
    glBindTexture(GL_TEXTURE_2D, image->texture_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (modulate)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The loader guarantees the buffer holds the padded rows read here.
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, image->width, image->height, GL_RGB, GL_UNSIGNED_BYTE,
                      image->pixels);
}

bool setup_textures()
{
    environment_texture = load_found_image("waterenv.bmp");
    if (environment_texture == NULL)
        return false;
    floor_texture = load_found_image("chess.bmp");
    if (floor_texture == NULL)
        return false;
    build_texture(environment_texture, false);
    build_texture(floor_texture, true);
    return true;
}

bool scene_init()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glEnable(GL_TEXTURE_2D);
    return setup_textures();
}

static void release(TextureImage*& image)
{
    if (image == NULL)
        return;
    free(image->pixels);
    free(image);
    image = NULL;
}

// No GL call here: after a close the context is already gone.
void scene_shutdown()
{
    release(environment_texture);
    release(floor_texture);
}
