// The layer's side in the page, in JavaScript: the canvas's events recorded
// for the queue, the wait for the next animation frame, the title, and the
// end of the program. The page may define Module.layerTitle(text),
// Module.layerEnded(code) and Module.layerLost() (the WebGL context is gone)
// to show these its own way, Module.layerCanvasShown() to place the canvas, and Module.layerControlKeys, the
// KeyboardEvent.key values of the program's controls: the canvas then takes
// only those keys from the browser. The page's own controls reach the
// program through Module.layerKey(code, key, down); Module.layerStop()
// stops the program where it stands.
#include "layer.h"

#include <emscripten.h>

EM_JS(void, page_listen, (), {
    var canvas = Module.canvas || document.getElementById("canvas");
    var queue = Module.layerEvents = [];
    // Once the program has ended or stopped, the page takes no input.
    function listening()
    {
        return !Module.layerDone && !Module.layerStopped;
    }
    function modifiers(e)
    {
        var caps = e.getModifierState && e.getModifierState("CapsLock");
        return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (caps ? 8 : 0);
    }
    // Canvas pixels, whatever size the page shows the canvas at: scaled
    // down to fit a narrow page, or full screen, where the picture keeps
    // its shape in the middle of the element (object-fit: contain).
    function place(e, kind, point)
    {
        point = point || e;
        var box = canvas.getBoundingClientRect();
        var scale = Math.min(box.width / canvas.width, box.height / canvas.height) || 1;
        var left = box.left + (box.width - canvas.width * scale) / 2;
        var top = box.top + (box.height - canvas.height * scale) / 2;
        var x = Math.floor((point.clientX - left) / scale);
        var y = Math.floor((point.clientY - top) / scale);
        return {kind: kind, x: x, y: y, button: e.button | 0, buttons: e.buttons | 0, modifiers: modifiers(e),
                screenX: Math.round(point.screenX), screenY: Math.round(point.screenY)};
    }
    // The browser keeps its own keys: reload, full screen, developer tools,
    // and shortcuts with Ctrl or the system key.
    function browser_key(e)
    {
        return e.code == "F5" || e.code == "F11" || e.code == "F12" || e.ctrlKey || e.metaKey;
    }
    function control_key(e)
    {
        var controls = Module.layerControlKeys;
        if (!controls)
            return true;
        var name = e.key && e.key.length == 1 ? e.key.toLowerCase() : e.key;
        return controls.indexOf(name) >= 0;
    }
    function key(kind)
    {
        return function(e) {
            if (!listening())
                return;
            // Shift+Tab gives the keys back to the page: the focus moves on
            // as the browser moves it, and Tab passes the canvas by until it
            // is clicked or touched again.
            if (e.key == "Tab" && e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey) {
                canvas.tabIndex = -1;
                return;
            }
            queue.push({kind: kind, code: e.code, key: e.key, repeat: e.repeat, modifiers: modifiers(e)});
            if (control_key(e) && !browser_key(e))
                e.preventDefault();
        };
    }
    function take_focus()
    {
        canvas.tabIndex = 0;
        canvas.focus();
    }
    canvas.addEventListener("keydown", key(1));
    canvas.addEventListener("keyup", key(2));
    canvas.addEventListener("mousemove", function(e) {
        if (listening())
            queue.push(place(e, 3));
    });
    canvas.addEventListener("mousedown", function(e) {
        if (!listening())
            return;
        take_focus();
        queue.push(place(e, 4));
    });
    canvas.addEventListener("mouseup", function(e) {
        if (listening())
            queue.push(place(e, 5));
    });
    canvas.addEventListener("wheel", function(e) {
        if (!listening())
            return;
        var event = place(e, 6);
        event.wheel = e.deltaY < 0 ? 120 : e.deltaY > 0 ? -120 : 0;
        queue.push(event);
        e.preventDefault();
    }, {passive: false});
    // One finger: a drag is the mouse moving, with no button down; a tap
    // gives the canvas the keys and is no move. The browser makes no mouse
    // events of its own from these, nor scrolls or goes back.
    var finger = null;
    canvas.addEventListener("touchstart", function(e) {
        if (!listening())
            return;
        e.preventDefault();
        take_focus();
        if (finger === null && e.changedTouches.length > 0)
            finger = e.changedTouches[0].identifier;
    }, {passive: false});
    canvas.addEventListener("touchmove", function(e) {
        if (!listening())
            return;
        e.preventDefault();
        for (var i = 0; i < e.changedTouches.length; ++i)
            if (e.changedTouches[i].identifier === finger)
                queue.push(place({shiftKey: e.shiftKey, ctrlKey: e.ctrlKey, altKey: e.altKey}, 3, e.changedTouches[i]));
    }, {passive: false});
    function lift(e)
    {
        for (var i = 0; i < e.changedTouches.length; ++i)
            if (e.changedTouches[i].identifier === finger)
                finger = null;
        if (listening())
            e.preventDefault();
    }
    canvas.addEventListener("touchend", lift, {passive: false});
    canvas.addEventListener("touchcancel", lift, {passive: false});
    canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
    canvas.addEventListener("focus", function() {
        if (listening())
            queue.push({kind: 7});
    });
    canvas.addEventListener("blur", function() {
        if (listening())
            queue.push({kind: 8});
    });
    function visibility()
    {
        if (listening())
            queue.push({kind: document.hidden ? 9 : 10});
    }
    document.addEventListener("visibilitychange", visibility);
    // A lost context is not restored: what the program made in it is gone.
    canvas.addEventListener("webglcontextlost", function(e) {
        e.preventDefault();
        if (!listening())
            return;
        Module.layerStopped = true;
        if (Module.layerLost)
            Module.layerLost();
    });
    Module.layerKey = function(code, key, down) {
        if (listening())
            queue.push({kind: down ? 1 : 2, code: code, key: key, repeat: false, modifiers: 0});
    };
    // The document's listener goes with the program, so that nothing holds
    // a stopped program (a page may start another in its place).
    Module.layerStop = function() {
        Module.layerStopped = true;
        document.removeEventListener("visibilitychange", visibility);
    };
});

// A stopped program waits in these for good: it never runs again.
EM_ASYNC_JS(void, page_wait_frame, (), {
    await new Promise(function(done) {
        if (!Module.layerStopped)
            requestAnimationFrame(done);
    });
});

EM_ASYNC_JS(void, page_wait_event, (int milliseconds), {
    var queue = Module.layerEvents;
    var end = performance.now() + milliseconds;
    while ((!queue || queue.length == 0) && performance.now() < end)
        await new Promise(function(done) {
            if (!Module.layerStopped)
                setTimeout(done, 10);
        });
});

EM_JS(void, page_set_title, (const char* title), {
    var text = UTF8ToString(title);
    // The first is the window's own, shown again once the program has ended.
    if (Module.layerWindowTitle === undefined)
        Module.layerWindowTitle = text;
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
    if (Module.layerCanvasShown)
        Module.layerCanvasShown();
});

EM_JS(void, page_ended, (int exit_code), {
    Module.layerDone = true;
    var canvas = Module.canvas || document.getElementById("canvas");
    canvas.tabIndex = -1;
    if (Module.layerWindowTitle !== undefined) {
        document.title = Module.layerWindowTitle;
        if (Module.layerTitle)
            Module.layerTitle(Module.layerWindowTitle);
    }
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
