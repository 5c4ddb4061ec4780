// The note a save shows while it waits for another process to let its folder
// of saves go, drawn over the screen as it stood.
#include "app/app_presentation.h"
#include "app/modal_stack.h"
#include "dialogs/dialog_tekstowy.h"
#include "foundation/game_lock.h"
#include "foundation/string_base.h"
#include "gui/control.h"
#include "platform/frame.h"
#include "turn/theads.h"

namespace tr {

bool cAppPresentation::ShowWaitForSaves(std::u16string_view text) {
  AppFrame* frame = CurrentFrame();
  if (frame == nullptr || IsWorkerThread()) return false;
  if (waitNote_ == nullptr) {
    GameLockGuard lock;
    auto* note = new cDialogTekstowy(text, GetText("save_game_title"));
    // Nothing the player does ends the wait: the note offers no button.
    if (CDXUTControl* ok = note->GetControl(note->okButtonId())) ok->SetVisible(false);
    PushModalDialog(note);
    waitNote_ = note;
  }
  frame->DrawWhileWaiting();
  return true;
}

void cAppPresentation::EndWaitForSaves() {
  GameLockGuard lock;
  // Anything pushed over it meanwhile stays; the note then goes with Enter.
  if (waitNote_ != nullptr && !ModalDialogStack.empty() && ModalDialogStack.back() == waitNote_) PopModalDialogs(1);
  waitNote_ = nullptr;
}

}  // namespace tr
