# Precompiled headers of the Qt libraries and of the test programs.
#
# Most of a cold build goes into parsing the same Qt Widgets and GoogleTest
# headers again in every translation unit; each set below is parsed once per
# build and shared by the targets whose flags allow it. The sets hold only
# headers that our sources include anyway, so a source still names what it
# uses and builds the same without them.

# Standard headers that the Qt sources and the tests use most.
set(ZQT_PCH_STD <algorithm> <array> <cstdint> <filesystem> <fstream> <functional> <memory> <optional>
    <string> <string_view> <utility> <vector>)

# The Qt Widgets pieces that the forms, controls and windows include.
set(ZQT_PCH_QT <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFileDialog> <QFont>
    <QGroupBox> <QIcon> <QLabel> <QLineEdit> <QMenu> <QObject> <QPainter> <QPixmap> <QPlainTextEdit>
    <QPointer> <QProgressBar> <QPushButton> <QSpinBox> <QStackedWidget> <QString> <QStringList>
    <QTabWidget> <QTableView> <QTextBrowser> <QTextCursor> <QTextDocument> <QTextEdit> <QTimer>
    <QToolButton> <QUrl> <QVariant> <QWidget>)

# What the Qt test programs add: the test frameworks.
set(ZQT_PCH_QT_TEST <gtest/gtest.h> <QSignalSpy> <QTest>)

# ccache reuses objects built with a precompiled header only when it may
# ignore the header's macros and time stamps; the targets below carry that
# setting on their own launcher, so every build folder that uses ccache keeps
# hitting its cache without a setting of the user's.
function(zqt_pch_launcher target)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# g++ predefines some feature macros only outside pedantic mode, and a
# precompiled header is refused where they differ; the warning set has
# -Wpedantic on our own sources, so the header and the generated sources of a
# target that shares one are compiled in the same mode.
function(zqt_pch_mode target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND "-Wpedantic" IN_LIST ZQT_WARNINGS)
    target_compile_options(${target} PRIVATE -Wpedantic)
  endif()
endfunction()

# Gives the first target the header set and lets the others reuse its
# precompiled header (they link the same Qt modules with the same flags).
function(zqt_precompile_qt first)
  target_precompile_headers(${first} PRIVATE ${ZQT_PCH_STD} ${ZQT_PCH_QT})
  zqt_pch_launcher(${first})
  zqt_pch_mode(${first})
  foreach(t IN LISTS ARGN)
    target_precompile_headers(${t} REUSE_FROM ${first})
    zqt_pch_launcher(${t})
    zqt_pch_mode(${t})
  endforeach()
endfunction()

# Likewise for the Qt test programs, with the test frameworks added: the first
# one registered holds the precompiled header and the later ones reuse it.
function(zqt_precompile_qt_test target)
  get_property(owner GLOBAL PROPERTY ZQT_PCH_QT_TEST_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${ZQT_PCH_STD} ${ZQT_PCH_QT} ${ZQT_PCH_QT_TEST})
    set_property(GLOBAL PROPERTY ZQT_PCH_QT_TEST_OWNER ${target})
  endif()
  zqt_pch_launcher(${target})
  zqt_pch_mode(${target})
endfunction()
