// The layer's side in the page, in JavaScript: the canvas's events recorded
// for the queue, the wait for the next animation frame, the title, and the
// end of the program. The page may define Module.layerTitle(text) and
// Module.layerEnded(code) to show these its own way.
#include "layer.h"

#include <emscripten.h>

EM_JS(void, page_listen, (), {
    var canvas = Module.canvas || document.getElementById("canvas");
    var queue = Module.layerEvents = [];
    function modifiers(e)
    {
        var caps = e.getModifierState && e.getModifierState("CapsLock");
        return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (caps ? 8 : 0);
    }
    // Canvas pixels, whatever size the page shows the canvas at: scaled
    // down to fit a narrow page, or full screen, where the picture keeps
    // its shape in the middle of the element (object-fit: contain).
    function place(e, kind)
    {
        var box = canvas.getBoundingClientRect();
        var scale = Math.min(box.width / canvas.width, box.height / canvas.height) || 1;
        var left = box.left + (box.width - canvas.width * scale) / 2;
        var top = box.top + (box.height - canvas.height * scale) / 2;
        var x = Math.floor((e.clientX - left) / scale);
        var y = Math.floor((e.clientY - top) / scale);
        return {kind: kind, x: x, y: y, button: e.button, buttons: e.buttons, modifiers: modifiers(e),
                screenX: Math.round(e.screenX), screenY: Math.round(e.screenY)};
    }
    // The browser keeps its own keys: reload, full screen, developer tools,
    // and shortcuts with Ctrl or the system key.
    function browser_key(e)
    {
        return e.code == "F5" || e.code == "F11" || e.code == "F12" || e.ctrlKey || e.metaKey;
    }
    function key(kind)
    {
        return function(e) {
            queue.push({kind: kind, code: e.code, key: e.key, repeat: e.repeat, modifiers: modifiers(e)});
            if (!browser_key(e))
                e.preventDefault();
        };
    }
    canvas.addEventListener("keydown", key(1));
    canvas.addEventListener("keyup", key(2));
    canvas.addEventListener("mousemove", function(e) { queue.push(place(e, 3)); });
    canvas.addEventListener("mousedown", function(e) { canvas.focus(); queue.push(place(e, 4)); });
    canvas.addEventListener("mouseup", function(e) { queue.push(place(e, 5)); });
    canvas.addEventListener("wheel", function(e) {
        var event = place(e, 6);
        event.wheel = e.deltaY < 0 ? 120 : e.deltaY > 0 ? -120 : 0;
        queue.push(event);
        e.preventDefault();
    }, {passive: false});
    canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
    canvas.addEventListener("focus", function() { queue.push({kind: 7}); });
    canvas.addEventListener("blur", function() { queue.push({kind: 8}); });
    document.addEventListener("visibilitychange", function() {
        queue.push({kind: document.hidden ? 9 : 10});
    });
});

EM_ASYNC_JS(void, page_wait_frame, (), {
    await new Promise(function(done) { requestAnimationFrame(done); });
});

EM_ASYNC_JS(void, page_wait_event, (int milliseconds), {
    var queue = Module.layerEvents;
    var end = performance.now() + milliseconds;
    while ((!queue || queue.length == 0) && performance.now() < end)
        await new Promise(function(done) { setTimeout(done, 10); });
});

EM_JS(void, page_set_title, (const char* title), {
    var text = UTF8ToString(title);
    document.title = text;
    if (Module.layerTitle)
        Module.layerTitle(text);
});

EM_JS(void, page_show_canvas, (int width, int height), {
    var canvas = Module.canvas || document.getElementById("canvas");
    canvas.hidden = width == 0;
    if (width == 0)
        return;
    canvas.width = width;
    canvas.height = height;
    if (!canvas.hasAttribute("tabindex"))
        canvas.setAttribute("tabindex", "0");
    canvas.focus();
});

EM_JS(void, page_ended, (int exit_code), {
    document.body.dataset.exitCode = exit_code;
    if (Module.layerEnded)
        Module.layerEnded(exit_code);
});

void layer_page_listen()
{
    page_listen();
}

void layer_page_wait_frame()
{
    page_wait_frame();
    layer.yielded = true;
}

void layer_page_wait_event(int milliseconds)
{
    page_wait_event(milliseconds);
}

void layer_page_set_title(const char* title)
{
    page_set_title(title);
}

void layer_page_show_canvas(int width, int height)
{
    page_show_canvas(width, height);
}

void layer_page_ended(int exit_code)
{
    page_ended(exit_code);
}
