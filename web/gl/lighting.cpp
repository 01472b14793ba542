// Lighting as GL 1.1 gives it, per vertex: the material's emission and
// ambient, then each enabled light's ambient, diffuse and specular terms with
// attenuation and spot factor. One-sided: the front material throughout.
#include <math.h>
#include <string.h>

#include "gl_state.h"

// Plain three-component dot product; a fourth component in the arrays passed here, such as a
// light's w, is ignored.
static float dot3(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Scales v to unit length in place. A zero vector is left as it is, which avoids a division by
// zero and makes later dot products with it zero.
static void unit3(float* v)
{
    float length = sqrtf(dot3(v, v));
    if (length > 0.0f)
        for (int k = 0; k < 3; ++k)
            v[k] /= length;
}

void lit_colour(const float eye_position[4], const float normal[3], const float*, float out[4])
{
    const LightingGroup& l = gl->lighting;
    const Material& m = l.front;
    float vertex[3] = {eye_position[0], eye_position[1], eye_position[2]};
    // Homogeneous positions are brought to w = 1 so distances to lights are true ones. A w of 0
    // cannot be divided by, so x, y and z are then taken unchanged.
    if (eye_position[3] != 0.0f && eye_position[3] != 1.0f)
        for (float& c : vertex)
            c /= eye_position[3];
    float colour[3];
    for (int k = 0; k < 3; ++k)
        colour[k] = m.emission[k] + m.ambient[k] * l.model_ambient[k];
    for (int i = 0; i < 8; ++i) {
        if (!l.light_enabled[i])
            continue;
        const Light& light = l.lights[i];
        float to_light[3], attenuation = 1.0f;
        // A light with w other than 0 has a place, so its direction and distance differ per
        // vertex. With w = 0 the position is itself the direction towards the light, and
        // attenuation stays 1.
        if (light.position[3] != 0.0f) {
            for (int k = 0; k < 3; ++k)
                to_light[k] = light.position[k] / light.position[3] - vertex[k];
            float distance = sqrtf(dot3(to_light, to_light));
            // Constant, linear and quadratic factors in that order: with (1, 0, 0.25) at distance
            // 2 this gives 1 / (1 + 0 + 1) = 0.5.
            attenuation = 1.0f / (light.attenuation[0] + light.attenuation[1] * distance +
                                  light.attenuation[2] * distance * distance);
        } else {
            memcpy(to_light, light.position, sizeof to_light);
        }
        // The distance has to be measured before this, since normalising discards it.
        unit3(to_light);
        float spot = 1.0f;
        // A cutoff of 180 means the light shines in every direction, so the cone test is skipped.
        if (light.spot_cutoff != 180.0f) {
            // Normalised in a copy, because unit3 works in place and the stored direction must
            // stay as it was set.
            float direction[3] = {light.spot_direction[0], light.spot_direction[1], light.spot_direction[2]};
            unit3(direction);
            float from_light[3] = {-to_light[0], -to_light[1], -to_light[2]};
            float cosine = dot3(from_light, direction);
            // Angles are compared through their cosines, which grow as the angle shrinks. With a
            // cutoff of 60 degrees the limit is 0.5; a vertex 45 degrees off the axis has about
            // 0.707 and is inside, and an exponent of 2 dims it to about 0.5. The clamp to zero
            // keeps powf from a negative base, since the cosine of a 90 degree cutoff can round to
            // just below zero.
            spot = cosine >= cosf(light.spot_cutoff * (float)(M_PI / 180.0))
                       ? powf(cosine > 0.0f ? cosine : 0.0f, light.spot_exponent)
                       : 0.0f;
        }
        float diffuse = dot3(normal, to_light);
        if (diffuse < 0.0f)
            diffuse = 0.0f;
        float specular = 0.0f;
        // A surface turned away from the light gets no highlight, even where the half vector would
        // still face the normal.
        if (diffuse > 0.0f) {
            float half[3];
            for (int k = 0; k < 3; ++k)
                half[k] = to_light[k];
            // The eye sits at the origin of eye coordinates, so the direction to it is the negated
            // vertex. Without a local viewer the eye direction is fixed at (0, 0, 1), which saves
            // a square root per light.
            if (l.local_viewer) {
                float to_eye[3] = {-vertex[0], -vertex[1], -vertex[2]};
                unit3(to_eye);
                for (int k = 0; k < 3; ++k)
                    half[k] += to_eye[k];
            } else {
                half[2] += 1.0f;
            }
            unit3(half);
            float nh = dot3(normal, half);
            // A shininess of 0 gives full strength wherever the half vector faces the normal;
            // otherwise the power narrows the highlight, so 0.5 with shininess 2 becomes 0.25.
            specular = nh > 0.0f ? (m.shininess > 0.0f ? powf(nh, m.shininess) : 1.0f) : 0.0f;
        }
        // This scales the light's ambient term too, so outside a spot's cone the light adds
        // nothing at all.
        float factor = attenuation * spot;
        for (int k = 0; k < 3; ++k)
            colour[k] += factor * (m.ambient[k] * light.ambient[k] + diffuse * m.diffuse[k] * light.diffuse[k] +
                                   specular * m.specular[k] * light.specular[k]);
    }
    // Clamping waits until all the lights are summed, so a light with negative components can
    // still darken what others added.
    for (int k = 0; k < 3; ++k)
        out[k] = colour[k] < 0.0f ? 0.0f : colour[k] > 1.0f ? 1.0f : colour[k];
    // Alpha comes from the diffuse material alone; lights do not change it.
    out[3] = m.diffuse[3] < 0.0f ? 0.0f : m.diffuse[3] > 1.0f ? 1.0f : m.diffuse[3];
}

// The current colour into the material's parameters that GL_COLOR_MATERIAL names.
void colour_material_track()
{
    LightingGroup& l = gl->lighting;
    GLenum face = l.colour_material_face, mode = l.colour_material_mode;
    for (Material* m : {&l.front, &l.back}) {
        if ((m == &l.front && face == GL_BACK) || (m == &l.back && face == GL_FRONT))
            continue;
        const float* c = gl->current.colour;
        if (mode == GL_AMBIENT || mode == GL_AMBIENT_AND_DIFFUSE)
            memcpy(m->ambient, c, sizeof m->ambient);
        if (mode == GL_DIFFUSE || mode == GL_AMBIENT_AND_DIFFUSE)
            memcpy(m->diffuse, c, sizeof m->diffuse);
        if (mode == GL_SPECULAR)
            memcpy(m->specular, c, sizeof m->specular);
        if (mode == GL_EMISSION)
            memcpy(m->emission, c, sizeof m->emission);
    }
}

// The number of floats behind each parameter name, for recording and for glLightf's check. Unknown
// names count as 1 and are left for the setters' own switches to reject.
static int parameter_count(GLenum name)
{
    switch (name) {
    case GL_AMBIENT: case GL_DIFFUSE: case GL_SPECULAR: case GL_POSITION: case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE: case GL_LIGHT_MODEL_AMBIENT:
        return 4;
    case GL_SPOT_DIRECTION:
        return 3;
    default:
        return 1;
    }
}

// Positions and spot directions are taken into eye coordinates by the
// modelview matrix of the moment they are given.
void glLightfv(GLenum light_name, GLenum name, const GLfloat* values)
{
    // The list is offered the values as the caller gave them, before any check or transformation.
    if (list_record(op_light, light_name, name, 0, values, parameter_count(name)) || gl_inside_begin_end())
        return;
    // This check also bounds the index into lights, which has eight entries.
    if (light_name < GL_LIGHT0 || light_name > GL_LIGHT7)
        return gl_set_error(GL_INVALID_ENUM);
    Light& light = gl->lighting.lights[light_name - GL_LIGHT0];
    const Matrix& modelview = gl_matrix_top(GL_MODELVIEW);
    switch (name) {
    case GL_AMBIENT: memcpy(light.ambient, values, sizeof light.ambient); break;
    case GL_DIFFUSE: memcpy(light.diffuse, values, sizeof light.diffuse); break;
    case GL_SPECULAR: memcpy(light.specular, values, sizeof light.specular); break;
    case GL_POSITION: matrix_transform(modelview, values, light.position); break;
    case GL_SPOT_DIRECTION: {
        // With w = 0 the modelview's translation drops out, so a direction is turned but not
        // moved.
        float direction[4] = {values[0], values[1], values[2], 0.0f}, eye[4];
        matrix_transform(modelview, direction, eye);
        memcpy(light.spot_direction, eye, sizeof light.spot_direction);
        break;
    }
    case GL_SPOT_EXPONENT:
        if (values[0] < 0 || values[0] > 128)
            return gl_set_error(GL_INVALID_VALUE);
        light.spot_exponent = values[0];
        break;
    case GL_SPOT_CUTOFF:
        // The half-angle may be 0 to 90 degrees, or exactly 180 for no cone; 120, for instance, is
        // refused.
        if ((values[0] < 0 || values[0] > 90) && values[0] != 180)
            return gl_set_error(GL_INVALID_VALUE);
        light.spot_cutoff = values[0];
        break;
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
        if (values[0] < 0)
            return gl_set_error(GL_INVALID_VALUE);
        // The three attenuation names are consecutive values, so the difference is 0, 1 or 2, the
        // order lit_colour reads them in.
        light.attenuation[name - GL_CONSTANT_ATTENUATION] = values[0];
        break;
    default: return gl_set_error(GL_INVALID_ENUM);
    }
}

void glLightf(GLenum light, GLenum name, GLfloat value)
{
    // Names that take three or four values are refused here, because glLightfv would read past the
    // single float it is given.
    if (parameter_count(name) != 1) {
        if (gl != nullptr)
            gl_set_error(GL_INVALID_ENUM);
        return;
    }
    glLightfv(light, name, &value);
}

void glLightModelfv(GLenum name, const GLfloat* values)
{
    if (list_record(op_light_model, name, 0, 0, values, parameter_count(name)) || gl_inside_begin_end())
        return;
    LightingGroup& l = gl->lighting;
    switch (name) {
    case GL_LIGHT_MODEL_AMBIENT: memcpy(l.model_ambient, values, sizeof l.model_ambient); break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER: l.local_viewer = values[0] != 0; break;
    case GL_LIGHT_MODEL_TWO_SIDE: l.two_side = values[0] != 0; break;
    default: gl_set_error(GL_INVALID_ENUM);
    }
}

void glLightModeli(GLenum name, GLint value)
{
    float f = (float)value;
    glLightModelfv(name, &f);
}

void glMaterialfv(GLenum face, GLenum name, const GLfloat* values)
{
    if (list_record(op_material, face, name, 0, values, parameter_count(name)) || gl_inside_begin_end())
        return;
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return gl_set_error(GL_INVALID_ENUM);
    LightingGroup& l = gl->lighting;
    // Errors depend only on name and values, so they surface at the first face handled, before
    // either material has changed.
    for (Material* m : {&l.front, &l.back}) {
        if ((m == &l.front && face == GL_BACK) || (m == &l.back && face == GL_FRONT))
            continue;
        switch (name) {
        case GL_AMBIENT: memcpy(m->ambient, values, sizeof m->ambient); break;
        case GL_DIFFUSE: memcpy(m->diffuse, values, sizeof m->diffuse); break;
        case GL_SPECULAR: memcpy(m->specular, values, sizeof m->specular); break;
        case GL_EMISSION: memcpy(m->emission, values, sizeof m->emission); break;
        case GL_AMBIENT_AND_DIFFUSE:
            memcpy(m->ambient, values, sizeof m->ambient);
            memcpy(m->diffuse, values, sizeof m->diffuse);
            break;
        case GL_SHININESS:
            if (values[0] < 0 || values[0] > 128)
                return gl_set_error(GL_INVALID_VALUE);
            m->shininess = values[0];
            break;
        default: return gl_set_error(GL_INVALID_ENUM);
        }
    }
}

void glMaterialf(GLenum face, GLenum name, GLfloat value)
{
    glMaterialfv(face, name, &value);
}

void glColorMaterial(GLenum face, GLenum mode)
{
    if (list_record(op_colour_material, face, mode) || gl_inside_begin_end())
        return;
    if ((face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) ||
        (mode != GL_AMBIENT && mode != GL_DIFFUSE && mode != GL_SPECULAR && mode != GL_EMISSION &&
         mode != GL_AMBIENT_AND_DIFFUSE))
        return gl_set_error(GL_INVALID_ENUM);
    gl->lighting.colour_material_face = face;
    gl->lighting.colour_material_mode = mode;
    // While tracking is enabled, the newly named parameters take the current colour at once rather
    // than at the next colour change.
    if (gl->lighting.colour_material)
        colour_material_track();
}

void glShadeModel(GLenum mode)
{
    if (list_record(op_shade_model, mode) || gl_inside_begin_end())
        return;
    if (mode != GL_FLAT && mode != GL_SMOOTH)
        return gl_set_error(GL_INVALID_ENUM);
    gl->lighting.shade_model = mode;
}
