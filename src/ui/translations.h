// Qt's own texts (file dialogs, their questions, standard buttons) in Bokmål: the program's
// small translation of what its dialogs show, with Qt's Nynorsk behind it for anything else.
#pragma once

namespace virlo {

// Installs both on the running application; they live as long as it does.
void installQtTranslations();

} // namespace virlo
