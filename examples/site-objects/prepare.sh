# The survey files of the site-survey example where the session's file dialogs find them: the host's
# home folder.
mkdir -p out/site-objects/home
cp examples/site-survey/site.dxf examples/site-survey/site.txt out/site-objects/home/
