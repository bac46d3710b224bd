# The survey files of the site-survey example where the session's file dialogs find them: the host's
# home folder.
mkdir -p "${EXAMPLE_OUT:?}/home"
cp examples/site-survey/site.dxf examples/site-survey/site.txt "${EXAMPLE_OUT:?}/home/"
