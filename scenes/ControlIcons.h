// The in-duel controls, as a thumb and an eye need them: fire, aim, reload,
// pause, slow motion and hold breath carry an icon over their word, at a
// size a thumb hits and the word reads at; and the text
// that stands on the 3D view with no plate under it gets an outline and a
// shadow.
#pragma once

namespace fh {
class GameObject;
}

// Gives every such control under `root` (found by its bound handler) its icon
// and word, and its size.
void iconiseControls(fh::GameObject& root);
// Outlines every text under `root` that no plate stands behind (the message
// slot on `root`, if any, has a plate for its texts).
void outlineTextOverView(fh::GameObject& root);
