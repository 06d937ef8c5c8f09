#pragma once
// WindowsManager: the single owner of every window and dialog. Game code opens a window by name; the
// manager builds it from the template "Windows/" + name on first use, places it in the windows layer or the
// dialogs layer (WindowKind), puts it on top of its layer, shows it, and keeps the list of open windows. It
// routes the back key to the top window, hides windows singly or all at once, and forgets and destroys a
// window once its hide has completed.
//
// The manager lives on an object of the first scene that survives scene changes; the first manager created
// becomes `instance` and a later one removes its own object at once. The static operations act on the live
// instance; called with none, they log an error and do nothing (a first scene without the manager is a
// programming fault).
//
//   ShowWindow(type, immediate)   the window named type in the windows layer; returns it
//   ShowDialog(type, immediate)   the same in the dialogs layer
//   HideWindow(window, immediate) hides it and takes it off the open list; fires OnWindowHide
//   HideAllWindows(immediate)     hides every open window in list order, empties the list, fires
//                                 OnAllWindowsHide once (OnWindowHide not at all)
//   IsWindowOpened(type), GetOpenedWindow(type), openedWindowsCount(), GetOpenedWindows()
//   RemoveWindow(window)          forgets the name without destroying the window
//   DestroyWindow(window)         forgets the name and destroys the window's object (end of the step)
//   ShowMessage / ShowConfirm     the two generic dialogs, dressed with a kind and a message
//
// Showing a window that is already open moves it to the top of the list and of its layer and fires
// OnWindowShow again; the window's own show notifications fire once. At most one instance exists per name.
//
// Back key: in every Update, when Escape (the back key) went down this frame and a window is open, the top
// window gets OnOutsideClick(); it closes only once its show has completed, and the windows below it are not
// touched, so each press closes one window.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ResourcePaths.h"
#include "game/ui/MessageDialog.h"
#include "game/ui/Window.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class Canvas;
}

namespace brittle {

class ConfirmDialog;

class WindowsManager : public engine::Behaviour<WindowsManager> {
public:
    static constexpr std::string_view kTemplateFolder = kWindowsPath;

    static inline engine::Ref<WindowsManager> instance;
    // Fired after a window is shown or hidden through the manager, with the window and the immediate flag.
    static inline engine::Event<engine::Ref<Window>, bool> OnWindowShow;
    static inline engine::Event<engine::Ref<Window>, bool> OnWindowHide;
    static inline engine::Event<bool> OnAllWindowsHide;

    // ---- layout references
    engine::Ref<engine::Camera> windowsCamera;      // none: the windows' canvas is an overlay canvas
    engine::Ref<engine::ui::Canvas> windowsCanvas;  // draws both layers
    engine::Ref<engine::Transform> windowsLayer;    // parent of WindowKind::Window windows
    engine::Ref<engine::Transform> dialogsLayer;    // parent of WindowKind::Dialog windows; drawn above

    // ---- state
    std::map<std::string, engine::Ref<Window>, std::less<>> windows;  // name -> the one instance
    std::vector<engine::Ref<Window>> openedWindows;                   // in show order; the last is on top

    static engine::Ref<Window> ShowWindow(std::string_view type, bool immediate);
    static engine::Ref<Window> ShowDialog(std::string_view type, bool immediate);
    static void HideWindow(const engine::Ref<Window>& window, bool immediate);
    static void HideAllWindows(bool immediate);
    static bool IsWindowOpened(std::string_view type);
    static engine::Ref<Window> GetOpenedWindow(std::string_view type);
    static int openedWindowsCount();
    // The open list itself, not a copy. Requires a live instance.
    static std::vector<engine::Ref<Window>>& GetOpenedWindows();
    static void RemoveWindow(const engine::Ref<Window>& window);
    static void DestroyWindow(const engine::Ref<Window>& window);

    // ShowWindow("MessageDialog" / "ConfirmDialog", immediate) (the windows layer, not the dialogs layer),
    // then the dialog's kind and message text; the dialog dresses itself (icon, title) before its first
    // frame.
    static engine::Ref<MessageDialog> ShowMessage(MessageDialog::Kind kind, std::string_view text,
                                                  bool immediate);
    static engine::Ref<ConfirmDialog> ShowConfirm(MessageDialog::Kind kind, std::string_view text,
                                                  bool immediate);

    // Whether a template exists for a window name (the program checks `--show-window NAME` with it).
    static bool HasWindowTemplate(std::string_view type);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static WindowsManager* Live(const char* operation);
    engine::Ref<Window> Show(std::string_view type, WindowKind kind, bool immediate);
    engine::Ref<Window> CreateWindow(std::string_view type, WindowKind kind);
    void Forget(const engine::Ref<Window>& window);
};

}  // namespace brittle
