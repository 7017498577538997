# The window's languages. The source texts in tr() are the Chinese texts; the
# .ts files in translations/ hold the other languages. lrelease (Debian's
# qt6-l10n-tools) turns each into a .qm at build time, and the .qm files are
# built into the program together with Qt's own Chinese texts (Debian's
# qt6-translations-l10n), so that file dialogs and standard buttons speak the
# window's language wherever the program is copied to, Windows included.
# scripts/update-translations brings the .ts files up to date with the sources.

find_program(TORVEX_LRELEASE NAMES lrelease lrelease-qt6
  HINTS /usr/lib/qt6/bin ${QT_HOST_PATH}/lib/qt6/bin NO_CMAKE_FIND_ROOT_PATH)
if(NOT TORVEX_LRELEASE)
  message(FATAL_ERROR "lrelease not found: install qt6-l10n-tools (scripts/deps.sh)")
endif()
find_path(TORVEX_QT_TRANSLATIONS qtbase_zh_CN.qm
  HINTS /usr/share/qt6/translations ${QT_HOST_PATH}/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH)
if(NOT TORVEX_QT_TRANSLATIONS)
  message(FATAL_ERROR "Qt's own translations not found: install qt6-translations-l10n (scripts/deps.sh)")
endif()

# Adds the resources :/torvex/translations/torvex_<lang>.qm and
# :/torvex/translations/qtbase_zh_CN.qm to `target`.
function(torvex_add_translations target)
  file(GLOB ts_files ${PROJECT_SOURCE_DIR}/translations/*.ts)
  set(qm_folder ${CMAKE_CURRENT_BINARY_DIR}/translations)
  set(qm_files)
  foreach(ts ${ts_files})
    get_filename_component(name ${ts} NAME_WE)
    set(qm ${qm_folder}/${name}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_folder}
      COMMAND ${TORVEX_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  set(qt_qm ${qm_folder}/qtbase_zh_CN.qm)
  add_custom_command(OUTPUT ${qt_qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${TORVEX_QT_TRANSLATIONS}/qtbase_zh_CN.qm ${qt_qm}
    DEPENDS ${TORVEX_QT_TRANSLATIONS}/qtbase_zh_CN.qm VERBATIM)
  list(APPEND qm_files ${qt_qm})
  set_source_files_properties(${qm_files} PROPERTIES GENERATED TRUE)
  qt_add_resources(${target} torvex_translations PREFIX /torvex/translations
    BASE ${qm_folder} FILES ${qm_files})
endfunction()
