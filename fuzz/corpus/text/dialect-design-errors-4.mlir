"ostrel.design"() ({
^bb0:
}) : () -> ()
