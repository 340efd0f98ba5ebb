# The tree-sitter runtime from Debian, and the grammars scripts/grammars fetched into
# .deps/grammars, each compiled from its generated parser into one library, virlo_grammars.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TREE_SITTER REQUIRED IMPORTED_TARGET tree-sitter)

set(VIRLO_GRAMMARS_DIR ${PROJECT_SOURCE_DIR}/.deps/grammars CACHE PATH
    "Where scripts/grammars put the tree-sitter grammars")
set(grammar_sources)
foreach(grammar tree-sitter-c tree-sitter-cpp tree-sitter-python tree-sitter-java)
    set(dir ${VIRLO_GRAMMARS_DIR}/${grammar}/src)
    if(NOT EXISTS ${dir}/parser.c)
        message(FATAL_ERROR "${dir}/parser.c is missing: run scripts/grammars (or scripts/setup)")
    endif()
    file(GLOB sources ${dir}/parser.c ${dir}/scanner.c)
    # Each grammar's own tree_sitter/parser.h comes before the runtime's.
    set_source_files_properties(${sources} PROPERTIES INCLUDE_DIRECTORIES ${dir}
                                COMPILE_OPTIONS "-w")
    list(APPEND grammar_sources ${sources})
endforeach()
add_library(virlo_grammars STATIC ${grammar_sources})
set_target_properties(virlo_grammars PROPERTIES C_STANDARD 11 POSITION_INDEPENDENT_CODE ON)
target_link_libraries(virlo_grammars PUBLIC PkgConfig::TREE_SITTER)
