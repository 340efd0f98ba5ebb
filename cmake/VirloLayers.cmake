# The layers of src/ as libraries. Included from src/CMakeLists.txt.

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
    if(ARG_QT)
        list(TRANSFORM ARG_QT PREPEND Qt6::)
        target_link_libraries(${name} PRIVATE ${ARG_QT})
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
endfunction()
