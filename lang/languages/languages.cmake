# The shipped translations: each language's application file (<code>.lan) and common file
# (<code>.common), kept here as UTF-8 text and packed for the language folder as UTF-16 with its
# byte order mark, which the folder scan reads. The build puts them in "languages" beside the
# program, an installation in PREFIX/share/orrery/languages.
include(GNUInstallDirs)
set(ORRERY_LANGUAGES de es fr it pt_BR ru)

add_executable(orrery_language_pack ${CMAKE_CURRENT_LIST_DIR}/language_pack.cpp)
target_link_libraries(orrery_language_pack PRIVATE Qt6::Core)

set(language_dir ${CMAKE_CURRENT_BINARY_DIR}/languages)
set(language_files)
foreach(language ${ORRERY_LANGUAGES})
    foreach(kind lan common)
        set(source ${CMAKE_CURRENT_LIST_DIR}/${language}.${kind})
        set(packed ${language_dir}/${language}.${kind})
        add_custom_command(OUTPUT ${packed}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${language_dir}
            COMMAND orrery_language_pack ${source} ${packed}
            DEPENDS orrery_language_pack ${source}
            COMMENT "Packing the language file ${language}.${kind}"
            VERBATIM)
        list(APPEND language_files ${packed})
    endforeach()
endforeach()
add_custom_target(orrery_languages ALL DEPENDS ${language_files})
set(ORRERY_LANGUAGE_DIR ${language_dir})
install(FILES ${language_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/orrery/languages)
