// The program speaks Bokmål whatever the environment says: Norwegian dates, sizes and file
// types in Qt's own windows, and Qt's texts (file dialogs, their questions, standard buttons)
// from the program's small translation of what its dialogs show, with Qt's Nynorsk behind it.
#pragma once

namespace virlo {

// Bokmål (Norway) as the default locale, and both translations below. Called before any
// widget is made.
void speakNorwegian();
// Installs both translations on the running application; they live as long as it does.
void installQtTranslations();

} // namespace virlo
