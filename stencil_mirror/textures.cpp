// Loading the two images into texture records, the scene's one-time GL set-up
// and the release of the records at exit. A missing or unreadable image is
// reported on stderr and in a message box; the set-up stops there, and the
// program goes on with neither texture.
#include "stencil_mirror_scene.h"

#include "shell.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <stdio.h>
#include <stdlib.h>
#ifdef _WIN32
#include <direct.h>
#define get_current_folder _getcwd
#else
#include <unistd.h>
#define get_current_folder getcwd
#endif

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

// The file names are bare, so the images are looked for in the current folder;
// the message names both so that a user can see where they were expected.
static void report_load_failure(const char* file_name)
{
    char folder[1024];
    if (get_current_folder(folder, sizeof folder) == NULL)
        snprintf(folder, sizeof folder, "(the current folder)");
    char text[1600];
    snprintf(text, sizeof text,
             "The image \"%s\" could not be loaded from the folder \"%s\": %s.\n"
             "The program goes on without either image (the set-up stops at the first one that fails): "
             "the torus and the floor are drawn plain.",
             file_name, folder, bitmap_error);
    fprintf(stderr, "stencil_mirror: %s\n", text);
    fflush(stderr);
    MessageBoxA(NULL, text, "stencil_mirror", MB_OK);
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
    environment_texture = load_texture_image("waterenv.bmp");
    if (environment_texture == NULL) {
        report_load_failure("waterenv.bmp");
        return false;
    }
    floor_texture = load_texture_image("chess.bmp");
    if (floor_texture == NULL) {
        report_load_failure("chess.bmp");
        return false;
    }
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
