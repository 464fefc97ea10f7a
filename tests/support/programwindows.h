#pragma once

#include "buildstate.h"
#include "tform1.h"
#include "tform2.h"
#include "tform3.h"
#include "tform4.h"
#include "tform5.h"

#include <QTimer>
#include <QWidget>

// The five windows as the program creates them, with the main window shown. Its timer is
// stopped: a test loads the settings itself when it wants them. Every entry of a build, and
// every band of a picture, lets the window run, so a test can act there.
struct ProgramWindows {
    dq::BuildState state;
    dq::app::TForm1 form1{state};
    dq::about::TForm2 form2;
    dq::about::TForm3 form3;
    dq::results::TForm4 form4;
    dq::settings::TForm5 form5;

    ProgramWindows() {
        form1.setForms(&form2, &form3, &form4, &form5);
        form1.setPumpInterval(0);
        form1.Timer1->stop();
        form1.show();
    }

    // A control of a window, by its name; a test without it cannot go on.
    template <class T> static T* control(const QWidget& form, const char* name) {
        T* found = form.findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    template <class T> T* w(const char* name) { return control<T>(form1, name); }
};
