// The message box: a modal dialog in the page that the program waits on.
// Its buttons are those of the MB_ type (win32/common/box_buttons.cpp);
// Return presses the default button, Escape the one that cancels, and a box
// that cannot be cancelled stays. The result is the ID of the button pressed.
// The dialog is #win32-box; the page styles it, and Module.layerBox(shown),
// where the page defines it, hears when a box is shown and answered.
#include "layer.h"

#include <emscripten.h>

#include <string>

EM_ASYNC_JS(int, page_box, (const char* text, const char* caption, const char* labels, const int* ids, int count,
                            int default_index, int cancel_id), {
    var names = UTF8ToString(labels).split("\n");
    var box = document.createElement("dialog");
    box.id = "win32-box";
    var title = document.createElement("h2");
    title.textContent = UTF8ToString(caption);
    var message = document.createElement("p");
    message.className = "text";
    message.textContent = UTF8ToString(text);
    message.style.whiteSpace = "pre-wrap";
    var row = document.createElement("div");
    row.className = "buttons";
    box.append(title, message, row);
    var answer;
    var answered = new Promise(function(done) { answer = done; });
    var buttons = [];
    for (var i = 0; i < count; ++i) {
        var button = document.createElement("button");
        button.textContent = names[i];
        button.dataset.id = HEAP32[(ids >> 2) + i];
        button.addEventListener("click", function(e) { answer(+e.currentTarget.dataset.id); });
        row.append(button);
        buttons.push(button);
    }
    box.addEventListener("keydown", function(e) {
        if (e.key == "Enter") {
            e.preventDefault();
            answer(+buttons[default_index].dataset.id);
        } else if (e.key == "Escape") {
            e.preventDefault();
            if (cancel_id != 0)
                answer(cancel_id);
        }
    });
    // The browser's own Escape closes a dialog: only a box that can be
    // cancelled lets it.
    box.addEventListener("cancel", function(e) {
        e.preventDefault();
        if (cancel_id != 0)
            answer(cancel_id);
    });
    document.body.append(box);
    box.showModal();
    buttons[default_index].focus();
    if (Module.layerBox)
        Module.layerBox(true);
    var pressed = await answered;
    box.close();
    box.remove();
    if (Module.layerBox)
        Module.layerBox(false);
    var canvas = Module.canvas || document.getElementById("canvas");
    if (canvas && !canvas.hidden)
        canvas.focus();
    return pressed;
});

int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    LayerBoxButton buttons[3];
    int count = layer_box_buttons(type, buttons);
    if (count == 0) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    std::string labels;
    int ids[3];
    int default_index = 0, cancel_id = 0;
    for (int i = 0; i < count; ++i) {
        labels += (i > 0 ? "\n" : "") + std::string(buttons[i].text);
        ids[i] = buttons[i].id;
        if (buttons[i].is_default)
            default_index = i;
        if (buttons[i].cancels)
            cancel_id = buttons[i].id;
    }
    return page_box(text != NULL ? text : "", caption != NULL ? caption : "Error", labels.c_str(), ids, count,
                    default_index, cancel_id);
}
