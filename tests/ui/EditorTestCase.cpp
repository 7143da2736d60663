#include "tests/ui/EditorTestCase.h"

#include "ui/TabPage.h"
#include "ui/resources/DialogTemplate.h"
#include "ui/resources/MainDialogTemplate.h"
#include "ui/widgets/DialogBuilder.h"
#include "ui/widgets/TabControl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>

namespace kilosynth::test {

void ScriptedUiDialogs::runModal(QDialog& dialog) {
    ModalDialog shown{dialog.windowTitle(), {}};
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        shown.labels << label->text();
    }
    modals.push_back(shown);
}

void EditorTestCase::init() {
    app = std::make_unique<EditorHarness>();
    window().show();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    prepare();
}

void EditorTestCase::cleanup() {
    app.reset();
}

void EditorTestCase::restartWithoutSound(const std::string& previewError) {
    app.reset();
    app = std::make_unique<EditorHarness>(previewError);
    window().show();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

QWidget& EditorTestCase::findControl(const QWidget& parent, int id, const QMetaObject& kind) {
    for (QWidget* child :
         parent.findChildren<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly)) {
        if (kind.cast(child) != nullptr) {
            return *child;
        }
    }
    qFatal("no control %d of class %s in %s", id, kind.className(),
           qPrintable(parent.objectName()));
}

QAction& EditorTestCase::menuAction(int id) {
    auto* action = window().findChild<QAction*>(QString::number(id));
    if (action == nullptr) {
        qFatal("no menu item %d", id);
    }
    return *action;
}

void EditorTestCase::showTab(int index) {
    QTabBar& tabs = mainControl<TabControl>(MainDialogTemplate::TabControl).tabBar();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
    QVERIFY(window().page(index).isVisible());
}

void EditorTestCase::pick(QComboBox& combo, int entry) {
    combo.showPopup();
    combo.view()->setCurrentIndex(combo.model()->index(entry, 0));
    QTest::keyClick(combo.view(), Qt::Key_Return);
}

void EditorTestCase::type(const QString& keys) {
    for (const QChar key : keys) {
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    }
}

void EditorTestCase::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

bool EditorTestCase::isBuiltAsTemplate(const QWidget& page, const DialogTemplate& pageTemplate) {
    for (const ControlTemplate& item : pageTemplate.controls) {
        const QRect expected = dialogRectToPixels(item.rect);
        const QWidget* widget = nullptr;
        if (item.id != ControlTemplate::NoId) {
            widget = &findControl(page, item.id, QWidget::staticMetaObject);
        } else {
            for (const QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const auto* label = qobject_cast<const QLabel*>(child);
                const auto* frame = qobject_cast<const QGroupBox*>(child);
                const QString text = label ? label->text() : frame ? frame->title() : QString();
                if (text == QString::fromUtf8(item.text) && child->pos() == expected.topLeft()) {
                    widget = child;
                }
            }
            if (widget == nullptr) {
                qWarning("no \"%s\" at %d, %d", item.text.data(), expected.x(), expected.y());
                return false;
            }
        }
        [&] {
            QCOMPARE(widget->pos(), expected.topLeft());
            QCOMPARE(widget->width(), expected.width());
            if (item.kind != ControlKind::ComboBox) { // the template gives the open list's height
                QCOMPARE(widget->height(), expected.height());
            }
            QCOMPARE(widget->isEnabled(), (item.style & ControlTemplate::Disabled) == 0);
        }();
        if (QTest::currentTestFailed()) {
            return false;
        }
    }
    [&] {
        QCOMPARE(page.size(), QSize(769, 245));
        for (const QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(page.rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
    }();
    return !QTest::currentTestFailed();
}

} // namespace kilosynth::test
