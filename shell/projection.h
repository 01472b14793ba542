// The viewport and projection every scene is drawn with.
#pragma once

// The whole client area as the viewport and a 54-degree perspective from 1
// to 1000, with the modelview left as the identity. `height` is at least 1.
void set_projection(int width, int height);
