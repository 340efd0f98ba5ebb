# The layers of src/, lowest first. A folder includes only its own headers and those of the
# folders of earlier layers; folders named together in one entry stand side by side and neither
# includes the other. A sub-folder that is not named belongs to the folder it lies in
# (board/redraw/ is part of board). Each layer is one library (src/CMakeLists.txt), and
# checklayers.cmake holds every build to this order.
set(VIRLO_LAYERS
    core
    platform
    app
    board
    files
    export
    code
    clipboard
    platform/qt
    platform/qtwidgets
    export/qt
    dialogs
    startup
    "ui cli")

# Folders that other folders see through one header only, the one named after the folder
# (board/redraw/redraw.h).
set(VIRLO_FOLDERS_BEHIND_ONE_HEADER board/redraw)
