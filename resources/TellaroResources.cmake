# tellaro_resources(TARGET FOLDER): compiles every file under FOLDER into TARGET through Qt's resource system.
# A file FOLDER/dialogs/103.json is then read as ":/<folder name>/dialogs/103.json". The file list is taken
# again at each build (CONFIGURE_DEPENDS), so adding a template is dropping a file into the folder.
#
# The compiled resources go into an object library whose objects every executable that links TARGET receives
# directly: a static library's resource object would otherwise be dropped by the linker, since nothing calls it.
function(tellaro_resources target folder)
    get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(prefix "${folder}" NAME)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${folder}/*")
    list(FILTER files EXCLUDE REGEX "(/\\.|~$|CMakeLists\\.txt$|\\.cmake$)")
    list(SORT files)
    string(MAKE_C_IDENTIFIER "${target}_${prefix}" name)
    set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc")
    set(body "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/${prefix}\">\n")
    foreach(file IN LISTS files)
        file(RELATIVE_PATH alias "${folder}" "${file}")
        string(APPEND body "  <file alias=\"${alias}\">${file}</file>\n")
    endforeach()
    string(APPEND body "</qresource>\n</RCC>\n")
    file(CONFIGURE OUTPUT "${qrc}" CONTENT "${body}" @ONLY)
    qt5_add_resources(generated "${qrc}" OPTIONS -name "${name}")
    add_library(${name}_rc OBJECT ${generated})
    target_link_libraries(${name}_rc PRIVATE Qt5::Core)
    set_target_properties(${name}_rc PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:${name}_rc>)
    else()
        target_sources(${target} INTERFACE $<TARGET_OBJECTS:${name}_rc>)
    endif()
endfunction()
