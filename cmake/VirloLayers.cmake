# The layers of src/ as libraries, and the check that holds their includes to the layer order
# (layerorder.cmake). Included from src/CMakeLists.txt.

# virlo_layers_checked: checklayers.cmake over every source of src/, again whenever one changes.
# Every layer's library waits for it, so an include against the order stops the build before
# anything compiles.
file(GLOB_RECURSE VIRLO_LAYER_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
set(VIRLO_LAYERS_STAMP ${CMAKE_CURRENT_BINARY_DIR}/layers_checked.stamp)
add_custom_command(OUTPUT ${VIRLO_LAYERS_STAMP}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DSTAMP=${VIRLO_LAYERS_STAMP}
            -P ${CMAKE_CURRENT_LIST_DIR}/checklayers.cmake
    DEPENDS ${VIRLO_LAYER_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/checklayers.cmake
            ${CMAKE_CURRENT_LIST_DIR}/layerorder.cmake
    COMMENT "Checking the includes of src/ against the layer order"
    VERBATIM)
add_custom_target(virlo_layers_checked DEPENDS ${VIRLO_LAYERS_STAMP})

# virlo_add_layer(NAME FOLDERS folder... [USES library...] [QT component...])
# One layer as a static library of the .cpp files of its folders (each globbed alone; a
# folder's main.cpp is its program's entry and stays out). It links PUBLIC the layers it stands
# on (the layers below those come with them), and the Qt components it needs PRIVATE, with moc
# run when it has any.
function(virlo_add_layer name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;USES;QT" ${ARGN})
    set(sources)
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
        list(REMOVE_ITEM folder_sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/main.cpp)
        list(APPEND sources ${folder_sources})
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_USES})
    add_dependencies(${name} virlo_layers_checked)
    if(ARG_QT)
        list(TRANSFORM ARG_QT PREPEND Qt6::)
        target_link_libraries(${name} PRIVATE ${ARG_QT})
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
endfunction()
