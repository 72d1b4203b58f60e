# The sources of lang/, read by this folder's build and by the fuzz build. The file format uses no
# Qt; the rest walks Qt's object tree.
set(orrery_lang_format_sources
    case_fold.cpp
    class_tables.cpp
    lang_file.cpp
    lang_values.cpp
    text_encoding.cpp)
set(orrery_lang_sources
    ${orrery_lang_format_sources}
    component_path.cpp
    component_texts.cpp
    lang_build.cpp
    lang_component.cpp
    lang_dialogs.cpp
    lang_manager.cpp
    lang_reading.cpp
    lang_module.cpp
    qt_class_map.cpp
    lang_component.h
    lang_manager.h
    lang_module.h)
list(TRANSFORM orrery_lang_format_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM orrery_lang_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
