// The WebGL 2 side of the browser GL: contexts on canvases, each with its own
// frame buffer (colour textures for front and back, one depth texture:
// 16-bit depth alone or 24-bit depth with 8-bit stencil), the shaders that
// draw the CPU vertex stage's clip-space triangles, and the passes that read
// depth and stencil back.
// Linked with --js-library; the C++ side declares these in webgl_bridge.h.

var LibraryWebGlBridge = {
  $WGL: {
    contexts: [null],
    current: null,
    error: '',

    triangleVertex: `#version 300 es
in vec4 a_clip;
in vec4 a_colour;
in vec4 a_texture;
out vec4 v_colour;
out vec4 v_texture;
void main() {
  gl_Position = a_clip;
  v_colour = a_colour;
  v_texture = a_texture;
}`,
    // Texturing by the environment modes (texture base RGB or RGBA), then the
    // alpha test; functions are GL's comparison numbers minus GL_NEVER.
    triangleFragment: `#version 300 es
precision highp float;
in vec4 v_colour;
in vec4 v_texture;
uniform sampler2D u_sampler;
uniform int u_texturing;
uniform int u_env;
uniform int u_has_alpha;
uniform vec4 u_env_colour;
uniform int u_alpha_func;
uniform float u_alpha_ref;
out vec4 colour;
void main() {
  vec4 c = v_colour;
  if (u_texturing != 0) {
    vec4 t = textureProj(u_sampler, v_texture.xyw);
    if (u_env == 0x2100) {
      c = vec4(c.rgb * t.rgb, u_has_alpha != 0 ? c.a * t.a : c.a);
    } else if (u_env == 0x2101) {
      c = vec4(u_has_alpha != 0 ? mix(c.rgb, t.rgb, t.a) : t.rgb, c.a);
    } else if (u_env == 0x1E01) {
      c = vec4(t.rgb, u_has_alpha != 0 ? t.a : c.a);
    } else {
      c = vec4(c.rgb * (1.0 - t.rgb) + u_env_colour.rgb * t.rgb, u_has_alpha != 0 ? c.a * t.a : c.a);
    }
  }
  if (u_alpha_func >= 0) {
    float a = c.a, r = u_alpha_ref;
    bool pass = u_alpha_func == 1 ? a < r : u_alpha_func == 2 ? a == r : u_alpha_func == 3 ? a <= r :
                u_alpha_func == 4 ? a > r : u_alpha_func == 5 ? a != r : u_alpha_func == 6 ? a >= r :
                u_alpha_func == 7;
    if (!pass) discard;
  }
  colour = c;
}`,
    // A rectangle of window pixels covering the whole frame buffer; the
    // fragment shaders pick what to write by gl_FragCoord.
    rectangleVertex: `#version 300 es
uniform vec4 u_rectangle;
uniform vec2 u_size;
uniform float u_window_depth;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vec2 window = mix(u_rectangle.xy, u_rectangle.zw, corner);
  gl_Position = vec4(window / u_size * 2.0 - 1.0, u_window_depth * 2.0 - 1.0, 1.0);
}`,
    pixelsFragment: `#version 300 es
precision highp float;
uniform sampler2D u_image;
uniform vec2 u_origin;
uniform vec2 u_zoom;
out vec4 colour;
void main() {
  ivec2 texel = ivec2(floor((gl_FragCoord.xy - u_origin) / u_zoom));
  ivec2 size = textureSize(u_image, 0);
  if (texel.x < 0 || texel.y < 0 || texel.x >= size.x || texel.y >= size.y) discard;
  colour = texelFetch(u_image, texel, 0);
}`,
    // The depth as the bytes of its 32-bit float: the stored integer over
    // 2^bits - 1 (16 or 24 bits), which the C++ side turns back into it.
    depthFragment: `#version 300 es
precision highp float;
uniform highp sampler2D u_depth;
out vec4 colour;
void main() {
  uint bits = floatBitsToUint(texelFetch(u_depth, ivec2(gl_FragCoord.xy), 0).r);
  colour = vec4(float(bits & 255u), float((bits >> 8) & 255u), float((bits >> 16) & 255u),
                float(bits >> 24)) / 255.0;
}`,
    bitFragment: `#version 300 es
precision highp float;
uniform float u_value;
out vec4 colour;
void main() {
  colour = vec4(u_value, 0.0, 0.0, 0.0);
}`,

    compile: function(g, vertex, fragment) {
      var program = g.createProgram();
      [[g.VERTEX_SHADER, vertex], [g.FRAGMENT_SHADER, fragment]].forEach(function(stage) {
        var shader = g.createShader(stage[0]);
        g.shaderSource(shader, stage[1]);
        g.compileShader(shader);
        if (!g.getShaderParameter(shader, g.COMPILE_STATUS))
          throw new Error('web_gl shader: ' + g.getShaderInfoLog(shader));
        g.attachShader(program, shader);
      });
      g.bindAttribLocation(program, 0, 'a_clip');
      g.bindAttribLocation(program, 1, 'a_colour');
      g.bindAttribLocation(program, 2, 'a_texture');
      g.linkProgram(program);
      if (!g.getProgramParameter(program, g.LINK_STATUS))
        throw new Error('web_gl program: ' + g.getProgramInfoLog(program));
      var uniforms = {};
      var count = g.getProgramParameter(program, g.ACTIVE_UNIFORMS);
      for (var i = 0; i < count; ++i) {
        var name = g.getActiveUniform(program, i).name;
        uniforms[name] = g.getUniformLocation(program, name);
      }
      return {program: program, uniforms: uniforms};
    },

    colourTexture: function(g, width, height) {
      var texture = g.createTexture();
      g.bindTexture(g.TEXTURE_2D, texture);
      g.texStorage2D(g.TEXTURE_2D, 1, g.RGBA8, width, height);
      g.texParameteri(g.TEXTURE_2D, g.TEXTURE_MIN_FILTER, g.NEAREST);
      g.texParameteri(g.TEXTURE_2D, g.TEXTURE_MAG_FILTER, g.NEAREST);
      return texture;
    },

    framebuffer: function(g, colour, depthStencil, attachment) {
      var fbo = g.createFramebuffer();
      g.bindFramebuffer(g.FRAMEBUFFER, fbo);
      g.framebufferTexture2D(g.FRAMEBUFFER, g.COLOR_ATTACHMENT0, g.TEXTURE_2D, colour, 0);
      if (depthStencil)
        g.framebufferTexture2D(g.FRAMEBUFFER, attachment, g.TEXTURE_2D, depthStencil, 0);
      var status = g.checkFramebufferStatus(g.FRAMEBUFFER);
      if (status != g.FRAMEBUFFER_COMPLETE)
        throw new Error('web_gl frame buffer incomplete: 0x' + status.toString(16));
      return fbo;
    },

    // The buffers of width x height: back (and front), depth-stencil, and
    // the scratch target of the read-back passes. 16 bits of depth without
    // stencil are a DEPTH_COMPONENT16 texture; any other depth or stencil a
    // DEPTH24_STENCIL8 one, of which what was not asked for goes unused.
    makeBuffers: function(c, width, height) {
      var g = c.g;
      ['back', 'front', 'scratch', 'depthStencil'].forEach(function(name) {
        if (c[name]) g.deleteTexture(c[name]);
      });
      ['backFbo', 'frontFbo', 'scratchFbo', 'stencilFbo'].forEach(function(name) {
        if (c[name]) g.deleteFramebuffer(c[name]);
      });
      c.width = width;
      c.height = height;
      c.canvas.width = width;
      c.canvas.height = height;
      c.depthStencil = null;
      var depthOnly = c.depthBits == 16 && c.stencilBits == 0;
      var attachment = depthOnly ? g.DEPTH_ATTACHMENT : g.DEPTH_STENCIL_ATTACHMENT;
      if (c.depthBits > 0 || c.stencilBits > 0) {
        c.depthStencil = g.createTexture();
        g.bindTexture(g.TEXTURE_2D, c.depthStencil);
        g.texStorage2D(g.TEXTURE_2D, 1, depthOnly ? g.DEPTH_COMPONENT16 : g.DEPTH24_STENCIL8, width, height);
        g.texParameteri(g.TEXTURE_2D, g.TEXTURE_MIN_FILTER, g.NEAREST);
        g.texParameteri(g.TEXTURE_2D, g.TEXTURE_MAG_FILTER, g.NEAREST);
      }
      c.back = WGL.colourTexture(g, width, height);
      c.backFbo = WGL.framebuffer(g, c.back, c.depthStencil, attachment);
      if (c.doubleBuffered) {
        c.front = WGL.colourTexture(g, width, height);
        c.frontFbo = WGL.framebuffer(g, c.front, c.depthStencil, attachment);
      } else {
        c.front = null;
        c.frontFbo = c.backFbo;
      }
      c.scratch = WGL.colourTexture(g, width, height);
      c.scratchFbo = WGL.framebuffer(g, c.scratch, null, 0);
      c.stencilFbo = c.stencilBits > 0 ? WGL.framebuffer(g, c.scratch, c.depthStencil, attachment) : null;
      g.bindFramebuffer(g.FRAMEBUFFER, c.backFbo);
      // The depth size made, as WebGL reports it, on the canvas for a look
      // from outside (data-depth-bits).
      c.canvas.dataset.depthBits = c.depthStencil ?
          g.getFramebufferAttachmentParameter(g.FRAMEBUFFER, g.DEPTH_ATTACHMENT, g.FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) : 0;
      g.clearColor(0, 0, 0, 0);
      g.clearDepth(1);
      g.clearStencil(0);
      g.disable(g.SCISSOR_TEST);
      g.colorMask(true, true, true, true);
      g.depthMask(true);
      g.stencilMask(0xFF);
      g.clear(g.COLOR_BUFFER_BIT | g.DEPTH_BUFFER_BIT | g.STENCIL_BUFFER_BIT);
      if (c.doubleBuffered) {
        g.bindFramebuffer(g.FRAMEBUFFER, c.frontFbo);
        g.clear(g.COLOR_BUFFER_BIT);
      }
    },

    // The fixed-function state that reaches WebGL, from the record the C++
    // side fills (web_gl_fragment_state in webgl_bridge.h).
    applyState: function(c, s, f) {
      var g = c.g;
      var target = s[0] == 0x0404 ? c.frontFbo : c.backFbo;
      g.bindFramebuffer(g.FRAMEBUFFER, target);
      g.viewport(s[1], s[2], s[3], s[4]);
      g.depthRange(f[0], f[1]);
      if (s[5]) { g.enable(g.CULL_FACE); g.cullFace(s[6]); } else g.disable(g.CULL_FACE);
      g.frontFace(s[7]);
      if (s[8] && c.depthBits > 0) { g.enable(g.DEPTH_TEST); g.depthFunc(s[9]); } else g.disable(g.DEPTH_TEST);
      g.depthMask(!!s[10] && c.depthBits > 0);
      if (s[11] && c.stencilBits > 0) {
        g.enable(g.STENCIL_TEST);
        g.stencilFunc(s[12], s[13], s[14]);
        g.stencilOp(s[15], s[16], s[17]);
      } else g.disable(g.STENCIL_TEST);
      g.stencilMask(c.stencilBits > 0 ? s[18] : 0);
      var none = s[0] == 0;
      g.colorMask(!none && !!s[19], !none && !!s[20], !none && !!s[21], !none && !!s[22]);
      if (s[23]) { g.enable(g.BLEND); g.blendFunc(s[24], s[25]); } else g.disable(g.BLEND);
      if (s[26]) { g.enable(g.SCISSOR_TEST); g.scissor(s[27], s[28], s[29], s[30]); } else g.disable(g.SCISSOR_TEST);
      if (s[31]) g.enable(g.DITHER); else g.disable(g.DITHER);
    },
  },

  webgl_bridge_create__deps: ['$WGL'],
  webgl_bridge_create: function(selector, width, height, depthBits, stencilBits, doubleBuffered) {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) {
      WGL.error = 'no canvas matches ' + UTF8ToString(selector);
      return 0;
    }
    var g = canvas.getContext('webgl2', {alpha: false, depth: depthBits > 0, stencil: stencilBits > 0,
                                         antialias: false, preserveDrawingBuffer: true,
                                         premultipliedAlpha: false});
    if (!g) {
      WGL.error = 'the browser gives no WebGL 2 context on this canvas';
      return 0;
    }
    var c = {g: g, canvas: canvas, depthBits: depthBits, stencilBits: stencilBits,
             doubleBuffered: !!doubleBuffered};
    try {
      WGL.makeBuffers(c, width, height);
      c.triangles = WGL.compile(g, WGL.triangleVertex, WGL.triangleFragment);
      c.pixels = WGL.compile(g, WGL.rectangleVertex, WGL.pixelsFragment);
      c.depth = WGL.compile(g, WGL.rectangleVertex, WGL.depthFragment);
      c.bit = WGL.compile(g, WGL.rectangleVertex, WGL.bitFragment);
    } catch (e) {
      WGL.error = String(e.message || e);
      return 0;
    }
    c.emptyArray = g.createVertexArray();
    c.vertexArray = g.createVertexArray();
    g.bindVertexArray(c.vertexArray);
    c.vertexBuffer = g.createBuffer();
    g.bindBuffer(g.ARRAY_BUFFER, c.vertexBuffer);
    for (var i = 0; i < 3; ++i) {
      g.enableVertexAttribArray(i);
      g.vertexAttribPointer(i, 4, g.FLOAT, false, 48, 16 * i);
    }
    c.imageTexture = g.createTexture();
    g.pixelStorei(g.UNPACK_ALIGNMENT, 1);
    g.pixelStorei(g.PACK_ALIGNMENT, 1);
    WGL.contexts.push(c);
    return WGL.contexts.length - 1;
  },

  webgl_bridge_error__deps: ['$WGL'],
  webgl_bridge_error: function() {
    var length = lengthBytesUTF8(WGL.error) + 1;
    if (!WGL.errorBuffer || WGL.errorLength < length) {
      if (WGL.errorBuffer) _free(WGL.errorBuffer);
      WGL.errorBuffer = _malloc(length);
      WGL.errorLength = length;
    }
    stringToUTF8(WGL.error, WGL.errorBuffer, length);
    return WGL.errorBuffer;
  },

  webgl_bridge_make_current__deps: ['$WGL'],
  webgl_bridge_make_current: function(handle) {
    if (handle == 0) { WGL.current = null; return 1; }
    if (!WGL.contexts[handle]) return 0;
    WGL.current = WGL.contexts[handle];
    return 1;
  },

  webgl_bridge_delete__deps: ['$WGL'],
  webgl_bridge_delete: function(handle) {
    var c = WGL.contexts[handle];
    if (!c) return;
    if (WGL.current === c) WGL.current = null;
    var lose = c.g.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    WGL.contexts[handle] = null;
  },

  webgl_bridge_resize__deps: ['$WGL'],
  webgl_bridge_resize: function(width, height) {
    if (WGL.current) WGL.makeBuffers(WGL.current, width, height);
  },

  // The back buffer to the canvas; front and back then change places.
  webgl_bridge_present__deps: ['$WGL'],
  webgl_bridge_present: function(swap) {
    var c = WGL.current;
    if (!c) return;
    var g = c.g;
    g.bindFramebuffer(g.READ_FRAMEBUFFER, c.backFbo);
    g.bindFramebuffer(g.DRAW_FRAMEBUFFER, null);
    g.disable(g.SCISSOR_TEST);
    g.colorMask(true, true, true, true);
    g.blitFramebuffer(0, 0, c.width, c.height, 0, 0, c.width, c.height, g.COLOR_BUFFER_BIT, g.NEAREST);
    if (swap && c.doubleBuffered) {
      var t = c.back; c.back = c.front; c.front = t;
      var f = c.backFbo; c.backFbo = c.frontFbo; c.frontFbo = f;
    }
  },

  webgl_bridge_clear__deps: ['$WGL'],
  webgl_bridge_clear: function(state, floats, mask) {
    var c = WGL.current;
    if (!c) return;
    var g = c.g, f = HEAPF32.subarray(floats >> 2, (floats >> 2) + 8);
    WGL.applyState(c, HEAP32.subarray(state >> 2, (state >> 2) + 32), f);
    g.clearColor(f[2], f[3], f[4], f[5]);
    g.clearDepth(f[6]);
    g.clearStencil(HEAP32[(state >> 2) + 32]);
    var bits = 0;
    if (mask & 0x4000) bits |= g.COLOR_BUFFER_BIT;
    if ((mask & 0x100) && c.depthBits > 0) bits |= g.DEPTH_BUFFER_BIT;
    if ((mask & 0x400) && c.stencilBits > 0) bits |= g.STENCIL_BUFFER_BIT;
    if (bits) g.clear(bits);
  },

  // Triangles of 12 floats a vertex (clip position, colour, texture
  // coordinates), with the texture state after the fragment state's 32 ints:
  // texturing, texture, environment mode, has alpha, alpha function, min
  // filter, mag filter, wrap s, wrap t; floats: depth range, alpha reference,
  // environment colour.
  webgl_bridge_draw__deps: ['$WGL'],
  webgl_bridge_draw: function(vertices, count, state, floats) {
    var c = WGL.current;
    if (!c || count == 0) return;
    var g = c.g;
    var s = HEAP32.subarray(state >> 2, (state >> 2) + 48), f = HEAPF32.subarray(floats >> 2, (floats >> 2) + 16);
    WGL.applyState(c, s, f);
    var p = c.triangles;
    g.useProgram(p.program);
    g.bindVertexArray(c.vertexArray);
    g.bindBuffer(g.ARRAY_BUFFER, c.vertexBuffer);
    g.bufferData(g.ARRAY_BUFFER, HEAPF32.subarray(vertices >> 2, (vertices >> 2) + count * 12), g.STREAM_DRAW);
    var texturing = s[33] != 0 && c.textures && c.textures[s[34]];
    g.uniform1i(p.uniforms.u_texturing, texturing ? 1 : 0);
    /* Unit 0 never keeps the depth-stencil texture of the read-back: sampled
       while attached, WebGL refuses the draw as a feedback loop. */
    g.activeTexture(g.TEXTURE0);
    g.bindTexture(g.TEXTURE_2D, texturing ? c.textures[s[34]] : null);
    if (texturing) {
      g.texParameteri(g.TEXTURE_2D, g.TEXTURE_MIN_FILTER, s[38]);
      g.texParameteri(g.TEXTURE_2D, g.TEXTURE_MAG_FILTER, s[39]);
      g.texParameteri(g.TEXTURE_2D, g.TEXTURE_WRAP_S, s[40] == 0x2901 ? g.REPEAT : g.CLAMP_TO_EDGE);
      g.texParameteri(g.TEXTURE_2D, g.TEXTURE_WRAP_T, s[41] == 0x2901 ? g.REPEAT : g.CLAMP_TO_EDGE);
      g.texParameteri(g.TEXTURE_2D, g.TEXTURE_MAX_LEVEL, s[42]);
      g.uniform1i(p.uniforms.u_sampler, 0);
      g.uniform1i(p.uniforms.u_env, s[35]);
      g.uniform1i(p.uniforms.u_has_alpha, s[36]);
      g.uniform4f(p.uniforms.u_env_colour, f[3], f[4], f[5], f[6]);
    }
    g.uniform1i(p.uniforms.u_alpha_func, s[37]);
    g.uniform1f(p.uniforms.u_alpha_ref, f[2]);
    g.drawArrays(g.TRIANGLES, 0, count);
  },

  webgl_bridge_texture_image__deps: ['$WGL'],
  webgl_bridge_texture_image: function(name, level, width, height, rgba) {
    var c = WGL.current;
    if (!c) return;
    var g = c.g;
    c.textures = c.textures || {};
    if (!c.textures[name]) c.textures[name] = g.createTexture();
    g.bindTexture(g.TEXTURE_2D, c.textures[name]);
    g.texImage2D(g.TEXTURE_2D, level, g.RGBA8, width, height, 0, g.RGBA, g.UNSIGNED_BYTE,
                 HEAPU8.subarray(rgba, rgba + width * height * 4));
  },

  webgl_bridge_texture_delete__deps: ['$WGL'],
  webgl_bridge_texture_delete: function(name) {
    var c = WGL.current;
    if (!c || !c.textures || !c.textures[name]) return;
    c.g.deleteTexture(c.textures[name]);
    delete c.textures[name];
  },

  // A rectangle of the window drawn with one of the rectangle programs, the
  // fragment state applied but the whole frame buffer as the viewport.
  $wglRectangle__deps: ['$WGL'],
  $wglRectangle: function(c, program, rectangle, depth) {
    var g = c.g;
    g.bindVertexArray(c.emptyArray);
    g.useProgram(program.program);
    g.uniform4f(program.uniforms.u_rectangle, rectangle[0], rectangle[1], rectangle[2], rectangle[3]);
    g.uniform2f(program.uniforms.u_size, c.width, c.height);
    g.uniform1f(program.uniforms.u_window_depth, depth);
    g.drawArrays(g.TRIANGLE_STRIP, 0, 4);
  },

  webgl_bridge_draw_pixels__deps: ['$WGL', '$wglRectangle'],
  webgl_bridge_draw_pixels: function(state, floats, x, y, width, height, zoomX, zoomY, depth, rgba) {
    var c = WGL.current;
    if (!c) return;
    var g = c.g;
    WGL.applyState(c, HEAP32.subarray(state >> 2, (state >> 2) + 32), HEAPF32.subarray(floats >> 2, (floats >> 2) + 8));
    g.viewport(0, 0, c.width, c.height);
    g.depthRange(0, 1);
    g.activeTexture(g.TEXTURE0);
    g.bindTexture(g.TEXTURE_2D, c.imageTexture);
    g.texImage2D(g.TEXTURE_2D, 0, g.RGBA8, width, height, 0, g.RGBA, g.UNSIGNED_BYTE,
                 HEAPU8.subarray(rgba, rgba + width * height * 4));
    g.texParameteri(g.TEXTURE_2D, g.TEXTURE_MIN_FILTER, g.NEAREST);
    g.texParameteri(g.TEXTURE_2D, g.TEXTURE_MAG_FILTER, g.NEAREST);
    var p = c.pixels;
    g.useProgram(p.program);
    g.uniform1i(p.uniforms.u_image, 0);
    g.uniform2f(p.uniforms.u_origin, x, y);
    g.uniform2f(p.uniforms.u_zoom, zoomX, zoomY);
    wglRectangle(c, p, [x, y, x + width * zoomX, y + height * zoomY], depth);
  },

  webgl_bridge_read_colour__deps: ['$WGL'],
  webgl_bridge_read_colour: function(front, x, y, width, height, out) {
    var c = WGL.current;
    if (!c) return;
    var g = c.g;
    g.bindFramebuffer(g.FRAMEBUFFER, front ? c.frontFbo : c.backFbo);
    g.readPixels(x, y, width, height, g.RGBA, g.UNSIGNED_BYTE, HEAPU8.subarray(out, out + width * height * 4));
  },

  // Depth: its float bits packed into the scratch target, then read as bytes.
  // The state a read-back pass starts from, drawing into `fbo`.
  $wglPassState: function(c, fbo) {
    var g = c.g;
    g.bindFramebuffer(g.FRAMEBUFFER, fbo);
    g.viewport(0, 0, c.width, c.height);
    g.disable(g.SCISSOR_TEST); g.disable(g.DEPTH_TEST); g.disable(g.CULL_FACE); g.disable(g.DITHER);
    g.colorMask(true, true, true, true);
  },

  webgl_bridge_read_depth__deps: ['$WGL', '$wglRectangle', '$wglPassState'],
  webgl_bridge_read_depth: function(x, y, width, height, out) {
    var c = WGL.current;
    if (!c || !c.depthStencil) return;
    var g = c.g;
    wglPassState(c, c.scratchFbo);
    g.disable(g.STENCIL_TEST); g.disable(g.BLEND);
    g.activeTexture(g.TEXTURE0);
    g.bindTexture(g.TEXTURE_2D, c.depthStencil);
    var p = c.depth;
    g.useProgram(p.program);
    g.uniform1i(p.uniforms.u_depth, 0);
    wglRectangle(c, p, [0, 0, c.width, c.height], 0);
    g.bindTexture(g.TEXTURE_2D, null);
    g.readPixels(x, y, width, height, g.RGBA, g.UNSIGNED_BYTE, HEAPU8.subarray(out, out + width * height * 4));
  },

  // Stencil: one pass a bit, adding the bit's value to red where the stencil
  // test finds the bit set.
  webgl_bridge_read_stencil__deps: ['$WGL', '$wglRectangle', '$wglPassState'],
  webgl_bridge_read_stencil: function(x, y, width, height, out) {
    var c = WGL.current;
    if (!c || !c.stencilFbo) return;
    var g = c.g;
    wglPassState(c, c.stencilFbo);
    g.clearColor(0, 0, 0, 0);
    g.clear(g.COLOR_BUFFER_BIT);
    g.enable(g.BLEND);
    g.blendFunc(g.ONE, g.ONE);
    g.enable(g.STENCIL_TEST);
    g.stencilMask(0);
    g.stencilOp(g.KEEP, g.KEEP, g.KEEP);
    var p = c.bit;
    g.useProgram(p.program);
    for (var bit = 0; bit < 8; ++bit) {
      g.stencilFunc(g.EQUAL, 0xFF, 1 << bit);
      g.uniform1f(p.uniforms.u_value, (1 << bit) / 255);
      wglRectangle(c, p, [0, 0, c.width, c.height], 0);
    }
    g.bindFramebuffer(g.FRAMEBUFFER, c.scratchFbo);
    g.readPixels(x, y, width, height, g.RGBA, g.UNSIGNED_BYTE, HEAPU8.subarray(out, out + width * height * 4));
  },
};

autoAddDeps(LibraryWebGlBridge, '$WGL');
mergeInto(LibraryManager.library, LibraryWebGlBridge);
