# The experiment key of the Windows build (sourced by run.sh): the "steps"
# case of tests/e2e/experiments.sh, run on the .exe under Wine: E and E
# again name the first two experiments, Shift+E (Wine's own key events, the
# Shift held) goes back to the first and then to the plain title; paused,
# Left shows a stage named for the chosen experiment, and Tab adds the view.
experiment_cases()
{
    wine_e2e_cases experiments.sh experiments "experiments" "$1" steps
}
