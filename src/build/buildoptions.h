#pragma once

#include <QString>

namespace dq {

// Which file time a file line shows.
enum class DateKind { Creation = 0, LastAccess = 1, LastWrite = 2 };

// The extension lists of the four type check boxes, in the order the filter tries them.
inline constexpr const char* VideoTypes = "mp3;wma;wav;avi;mpg;mpeg;asf;wmv;rm;rmvb";
inline constexpr const char* ImageTypes = "bmp;jpg;jpeg;gif;tif;tiff;png;psd";
inline constexpr const char* DocumentTypes = "txt;doc;pdf;xls;ppt;pps;htm;html;mht";
inline constexpr const char* ProgramTypes = "exe;rar;zip;iso;chm";

inline constexpr const char* VideoCaption = "Vedio files";
inline constexpr const char* ImageCaption = "Image files";
inline constexpr const char* DocumentCaption = "Document files";
inline constexpr const char* ProgramCaption = "Program files";

// Everything the main window offers for one build, with the window's defaults. The window's
// controls are the live source of these values: the walk re-reads them after every pump, so a
// change made while a build runs applies from the next entry on.
struct BuildOptions {
    QString target;           // ComboBox3
    QString results;          // ComboBox4
    bool append = false;      // CheckBox13
    bool openWhenDone = true; // CheckBox9

    bool includeSubfolders = true;    // CheckBox8
    bool onlyFolderNames = false;     // CheckBox14
    bool videoFiles = false;          // CheckBox1
    bool imageFiles = false;          // CheckBox2
    bool documentFiles = false;       // CheckBox3
    bool programFiles = false;        // CheckBox5
    QString otherTypes;               // Edit3
    QString nameWords;                // Edit4
    bool wholeWordOnly = false;       // CheckBox11
    bool caseSensitive = false;       // CheckBox18
    bool showSize = false;            // CheckBox4
    bool showDate = false;            // CheckBox7
    int dateKind = 2;                 // ComboBox1 item index
    int folderMark = 0;               // ComboBox2 item index
    bool folderDetails = false;       // CheckBox12
    bool excludeEmptyFolders = false; // CheckBox10
    bool includeWebFolders = false;   // CheckBox6
    bool excludeSystem = true;        // CheckBox15
    bool excludeHidden = true;        // CheckBox16
    bool excludeReadOnly = false;     // CheckBox17
};

// The values a build fixes when it starts and keeps to its end.
struct FixedBuildValues {
    QString targetDir;
    QString typeList; // lower case, items without a leading dot, ";"-separated
    QString folderMarkOpen;
    QString folderMarkClose;
    bool allFiles = false;
};

} // namespace dq
