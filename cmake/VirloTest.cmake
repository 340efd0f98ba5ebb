# virlo_add_test(name SOURCES a.cpp b.cpp LIBS lib...)
# One test executable, registered with ctest and run headless with a fixed locale.
# Each test file holds its QObject class and includes "<file>.moc"; the moc files are made
# here explicitly, so a test file added to a globbed folder is picked up on the next build.
function(virlo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(mocs)
    foreach(src IN LISTS ARG_SOURCES)
        get_filename_component(base ${src} NAME_WE)
        get_filename_component(abs ${src} ABSOLUTE)
        set(moc ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc/${base}.moc)
        qt6_generate_moc(${abs} ${moc} TARGET ${name})
        list(APPEND mocs ${moc})
    endforeach()
    if(NOT ARG_SOURCES)
        # A folder without tests yet still builds an (empty) test executable.
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "")
        set(ARG_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    endif()
    set_source_files_properties(${mocs} PROPERTIES HEADER_FILE_ONLY ON)
    add_executable(${name} ${ARG_SOURCES} ${mocs})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} virlo_testsupport Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;VIRLO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
        TIMEOUT 300)
endfunction()
