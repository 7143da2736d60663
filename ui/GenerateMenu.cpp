#include "ui/GenerateMenu.h"

#include "editor/EditorModel.h"
#include "generators/SoundCategory.h"
#include "ui/services/EditorSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QRandomGenerator>
#include <QWidget>

namespace kilosynth {

GenerateMenu::GenerateMenu(EditorModel& editorModel, EditorSettings& editorSettings,
                           QWidget& window, Seeds seedSource)
    : QObject(&window), model(editorModel), settings(editorSettings), seeds(std::move(seedSource)),
      menu_(new QMenu("&Generate", &window)) {
    if (!seeds) {
        seeds = [] { return QRandomGenerator::global()->generate(); };
    }
    menu_->setObjectName("generateMenu");
    for (const SoundCategory category : allSoundCategories()) {
        const std::string_view name = categoryName(category);
        QAction* action =
            menu_->addAction(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        action->setObjectName("generate " + action->text());
        connect(action, &QAction::triggered, this,
                [this, category] { model.generate(category, seeds()); });
    }
    menu_->addSeparator();

    QAction* randomize = menu_->addAction("&Randomize");
    randomize->setObjectName("randomize");
    randomize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(randomize, &QAction::triggered, this, [this] { model.randomize(seeds()); });

    QAction* mutate = menu_->addAction("&Mutate");
    mutate->setObjectName("mutate");
    mutate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(mutate, &QAction::triggered, this,
            [this] { model.mutate(seeds(), settings.mutationStrength()); });

    QMenu* strength = menu_->addMenu("Mutation &Strength");
    auto* group = new QActionGroup(strength);
    addStrength(*strength, *group, "&Subtle (10 %)", 10);
    addStrength(*strength, *group, "&Medium (25 %)", 25);
    addStrength(*strength, *group, "S&trong (50 %)", 50);
    addStrength(*strength, *group, "&Wild (100 %)", 100);
    // Window-wide shortcuts, whichever control has the focus.
    window.addAction(randomize);
    window.addAction(mutate);
}

void GenerateMenu::addStrength(QMenu& strengthMenu, QActionGroup& group, const char* text,
                               int percent) {
    QAction* action = strengthMenu.addAction(text);
    action->setObjectName("strength " + QString::number(percent));
    action->setCheckable(true);
    action->setChecked(settings.mutationStrength() == percent);
    group.addAction(action);
    connect(action, &QAction::triggered, this,
            [this, percent] { settings.setMutationStrength(percent); });
}

} // namespace kilosynth
