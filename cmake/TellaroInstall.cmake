# The install target: the program folder as the build made it, in <prefix>/lib/tellaro, with commands in
# <prefix>/bin. The programs find their data beside themselves, so the folder is copied whole, without what a
# run in place may have written there (those files belong in the user's folders).
include(GNUInstallDirs)
set(TELLARO_INSTALL_PROGRAM_FOLDER "lib/tellaro" CACHE STRING "Program folder, relative to the install prefix")

install(DIRECTORY "${TELLARO_BIN_DIR}/" DESTINATION "${TELLARO_INSTALL_PROGRAM_FOLDER}" USE_SOURCE_PERMISSIONS
    PATTERN "debug.txt" EXCLUDE
    PATTERN "debug2.txt" EXCLUDE
    PATTERN "debug_*.png" EXCLUDE
    PATTERN "defaut2.cm" EXCLUDE
    PATTERN "defautKSD.cm" EXCLUDE
    PATTERN "defautsyl2.cm" EXCLUDE
    PATTERN "profils.cm" EXCLUDE
    PATTERN "modphon" EXCLUDE
    PATTERN "dico-nouveaux-mots.dic" EXCLUDE
    PATTERN "SAUVEGARDE_TRAVAIL" EXCLUDE
    PATTERN "Temp" EXCLUDE
    PATTERN "WXP" EXCLUDE
    PATTERN "noavert" EXCLUDE
    PATTERN "noavertv" EXCLUDE
    PATTERN "tellaro-portable" EXCLUDE)

# Commands on the path, as links into the program folder (the programs find that folder through the link).
set(TELLARO_COMMANDS "morello2=Morello2" "penwick=Penwick" "lumiscan=Lumiscan" "lumiscan-cli=Lumiscan_CLI" "portalis=Portalis"
    "fenwoll=Fenwoll")
foreach(entry IN LISTS TELLARO_COMMANDS)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 command)
    list(GET pair 1 program)
    install(CODE "
        set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(MAKE_DIRECTORY \"\${bin}\")
        file(RELATIVE_PATH target \"\${bin}\"
             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TELLARO_INSTALL_PROGRAM_FOLDER}/${program}\")
        message(STATUS \"Installing: \${bin}/${command} -> \${target}\")
        file(CREATE_LINK \"\${target}\" \"\${bin}/${command}\" SYMBOLIC)
    ")
endforeach()
