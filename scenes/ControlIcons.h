// Icons on the in-duel controls whose words read worse than a picture:
// reload, pause, slow motion and hold breath. The word stays on the control,
// small under the icon, as its accessible text.
#pragma once

namespace fh {
class GameObject;
}

// Gives every such control under `root` (found by its bound handler) its icon.
void iconiseControls(fh::GameObject& root);
